#!/usr/bin/env python3
"""A small client of the engine: turns texts into RIFF WAV files.

    speak.py TTS SETUP_DIR SETUP_FILE RATE OUT.wav "text" [OUT2.wav "text" ...]

It writes the client's packages (an open request, one text per file, the
exit command) to a packet file, runs the engine on it, reads the packages
the engine sends back and writes the samples of each text's wave packages
into its WAV file. Every file's duration and the time taken are printed.
"""
import os
import struct
import subprocess
import sys
import tempfile
import time
import wave

MAGIC = 0x56000101
BODY_SIZE = {1: 48, 2: 64, 3: 12, 4: 12, 5: 8, 6: 72, 7: 16, 8: 12, 9: 4, 10: 4,
             11: 68, 12: 32, 13: 12, 15: 16, 16: 32}
DATA_LENGTH_AT = {1: 44, 3: 8, 4: 8, 8: 8, 13: 8, 6: 68, 7: 12, 9: 0, 11: 64, 16: 28}
EXIT_COMMAND = 13
LINEAR16 = 0x12100000  # 16-bit linear samples; the rate is added


def package(kind, channel, packet_id, body, data=b""):
    return struct.pack("<IHHHH", MAGIC, channel, 0, packet_id, kind) + body + data


def open_request(packet_id, setup_file, rate):
    name = setup_file.encode("latin-1")
    speaker = struct.pack("<ffffff f HH", 160.0, 105.0, 90.0, 0.0, 1.0, 1.0, 1.0, 2, 0)
    body = (struct.pack("<I", LINEAR16 + rate) + speaker +
            struct.pack("<HBBII", 4, 1, 2, 1, len(name)))
    return package(1, 0, packet_id, body, name)


def text_request(channel, packet_id, text):
    data = text.encode("latin-1")
    return package(3, channel, packet_id, struct.pack("<HHII", 2, 0, 0, len(data)), data)


def command(channel, packet_id, number):
    return package(10, channel, packet_id, struct.pack("<HH", number, 0))


def read_packages(data):
    at = 0
    while at + 12 <= len(data):
        magic, channel, _, packet_id, kind = struct.unpack_from("<IHHHH", data, at)
        if magic != MAGIC or kind not in BODY_SIZE:
            raise ValueError("unreadable reply at byte %d" % at)
        body = data[at + 12:at + 12 + BODY_SIZE[kind]]
        if kind == 15:
            length = struct.unpack_from("<I", body, 4)[0] if struct.unpack_from("<I", body, 0)[0] == 2 else 0
        elif kind in DATA_LENGTH_AT:
            length = struct.unpack_from("<I", body, DATA_LENGTH_AT[kind])[0]
        else:
            length = 0
        start = at + 12 + len(body)
        yield kind, channel, packet_id, body, data[start:start + length]
        at = start + length


def main(argv):
    if len(argv) < 7 or (len(argv) - 5) % 2:
        sys.exit(__doc__)
    tts, setup_dir, setup_file, rate = argv[1], argv[2], argv[3], int(argv[4])
    jobs = list(zip(argv[5::2], argv[6::2]))
    # The open request is answered with channel 1, the first channel of a
    # fresh engine; the texts are numbered from 2 so replies can be told apart.
    requests = open_request(1, setup_file, rate)
    for number, (_, text) in enumerate(jobs):
        requests += text_request(1, 2 + number, text)
    requests += command(0, 100, EXIT_COMMAND)
    with tempfile.TemporaryDirectory() as work:
        packets = os.path.join(work, "requests.pkt")
        replies = os.path.join(work, "replies.pkt")
        with open(packets, "wb") as out:
            out.write(requests)
        started = time.monotonic()
        run = subprocess.run([tts, "-dir", setup_dir, "-file", packets, "-output", replies],
                             stderr=subprocess.PIPE, check=False)
        taken = time.monotonic() - started
        messages = run.stderr.decode("latin-1")
        with open(replies, "rb") as source:
            data = source.read()
    samples = {}
    opened = False
    for kind, _, _, body, payload in read_packages(data):
        if kind == 5:
            opened = struct.unpack_from("<H", body, 2)[0] == 0
        elif kind == 7:
            reference = struct.unpack_from("<H", body, 0)[0]
            samples.setdefault(reference, bytearray()).extend(payload)
    if messages:
        sys.stderr.write(messages)
    if not opened:
        sys.exit("the channel did not open")
    for number, (path, _) in enumerate(jobs):
        audio = bytes(samples.get(2 + number, b""))
        with wave.open(path, "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(rate)
            out.writeframes(audio)
        print("%s: %.2f s of audio" % (path, len(audio) / 2 / rate))
    print("time taken: %.2f s" % taken)
    return 0 if all(samples.get(2 + n) for n in range(len(jobs))) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
