#!/usr/bin/env python3
"""A small client of the engine: turns texts into RIFF WAV files.

    speak.py TTS SETUP_DIR SETUP_FILE RATE OUT.wav "text" [OUT2.wav "text" ...]

For each file it runs the engine, sends it an open request and the text on
its standard input, reads the packages it sends back until the speech has
ended, then sends the exit command; the samples of the wave packages go into
the WAV file. Each file's duration and the time taken are printed.

An empty SETUP_DIR gives the engine no "-dir" (an installed bin/tts then
uses its own channel folder); an empty SETUP_FILE lets the engine choose the
default set-up file for American English, male, at RATE.

Run as a program, it hands over to the native client tts_speak beside TTS
(the build tree's and the installed bin folders have it), which does the
same with less start-up; this file's own code serves where there is none
and for scripts that import it.
"""
import os
import sys

if __name__ == "__main__" and len(sys.argv) > 1:
    _folder = os.path.dirname(sys.argv[1])
    if not _folder:
        import shutil
        _folder = os.path.dirname(shutil.which(sys.argv[1]) or "")
    _native = os.path.join(_folder, "tts_speak")
    if _folder and os.access(_native, os.X_OK):
        os.execv(_native, [_native] + sys.argv[1:])

import struct  # noqa: E402
import subprocess  # noqa: E402
import time  # noqa: E402
import wave  # noqa: E402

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


def read_package(stream):
    """One package from the engine's output, or None at its end."""
    header = stream.read(12)
    if len(header) < 12:
        return None
    magic, _, _, _, kind = struct.unpack("<IHHHH", header)
    if magic != MAGIC or kind not in BODY_SIZE:
        raise ValueError("unreadable reply of type %d" % kind)
    body = stream.read(BODY_SIZE[kind])
    if kind == 15:
        length = struct.unpack_from("<I", body, 4)[0] if struct.unpack_from("<I", body, 0)[0] == 2 else 0
    else:
        length = struct.unpack_from("<I", body, DATA_LENGTH_AT[kind])[0] if kind in DATA_LENGTH_AT else 0
    return kind, body, stream.read(length)


def speak(tts, setup_dir, setup_file, rate, text, messages=None):
    """The samples the engine makes of one text, on a channel of its own;
    the engine's message stream goes to messages (None: this process's)."""
    command_line = [tts] + (["-dir", os.path.abspath(setup_dir)] if setup_dir else [])
    engine = subprocess.Popen(command_line, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=messages)
    # The open request is answered with channel 1, the first channel of a
    # fresh engine.
    engine.stdin.write(open_request(1, setup_file, rate) + text_request(1, 2, text))
    engine.stdin.flush()
    samples = bytearray()
    opened = None
    while opened is not False:
        reply = read_package(engine.stdout)
        if reply is None:
            break
        kind, body, payload = reply
        if kind == 5:
            opened = struct.unpack_from("<H", body, 2)[0] == 0
        elif kind == 7:
            if payload and struct.unpack_from("<I", body, 4)[0] != LINEAR16 + rate:
                sys.exit("wave packets in another format than 16-bit linear at %d Hz" % rate)
            samples.extend(payload)
            if struct.unpack_from("<H", body, 8)[0] & 4:  # end of speech
                break
    try:
        engine.stdin.write(command(0, 100, EXIT_COMMAND))
        engine.stdin.close()
    except BrokenPipeError:
        pass  # the engine has ended already
    engine.stdout.read()
    engine.wait()
    if not opened:
        sys.exit("the channel did not open")
    return bytes(samples)


def main(argv):
    if len(argv) < 7 or (len(argv) - 5) % 2:
        sys.exit(__doc__)
    tts, setup_dir, setup_file, rate = argv[1], argv[2], argv[3], int(argv[4])
    complete = True
    for path, text in zip(argv[5::2], argv[6::2]):
        started = time.monotonic()
        audio = speak(tts, setup_dir, setup_file, rate, text)
        taken = time.monotonic() - started
        with wave.open(path, "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(rate)
            out.writeframes(audio)
        print("%s: %.2f s of audio in %.2f s" % (path, len(audio) / 2 / rate, taken))
        complete = complete and len(audio) > 0
    return 0 if complete else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
