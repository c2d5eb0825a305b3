"""A stand-in engine for the clients' tests: it takes the open request and
the text from its standard input and answers as the engine does, the text's
own bytes serving as the samples (so that a WAV file shows the text the
engine was sent), or misbehaves as STUB_MODE says:

    echo     the open answered, the text sent back in wave packets, the last
             one marked as the end of speech; a text without a letter or a
             digit gives no samples
    refuse   the open refused
    kill     half the text sent, then killed by SIGKILL
    exit     half the text sent, then exit status 3
    garbage  a reply with a bad magic number
    format   a wave packet in another sample format
    rate     half the text sent at the open's rate, the rest labelled at
             twice that rate (16-bit linear still)
    hang     half the text sent, STUB_MARK written (the process id), then
             asleep until killed
    deaf     as hang, SIGTERM ignored (a client must end it by SIGKILL)
    stopped  as hang, then stopped (SIGSTOP) itself: SIGTERM waits
    gate     half the text sent, STUB_MARK.<pid> written, then waits until
             STUB_WRITERS such files are there before sending the rest

With STUB_REPEAT set to N, echo sends the text's samples N times over (a
long speech made cheaply). With STUB_SPOKEN set, a file of that name is made once a text is read: a
test tells a WAV file refused before the speech from one refused after.
With STUB_FDS set, the descriptors it was started with are written to a
file of that name ("0 1 2": the standard ones alone).
"""
import glob
import os
import signal
import struct
import sys
import time

MAGIC = 0x56000101
LINEAR16 = 0x12100000
CHUNK = 60000


def read_exactly(stream, count):
    data = stream.read(count)
    if len(data) != count:
        sys.exit(0)
    return data


def read_request(stream):
    """The type and data of the next package on the input."""
    magic, _, _, _, kind = struct.unpack("<IHHHH", read_exactly(stream, 12))
    assert magic == MAGIC, "bad magic"
    body = read_exactly(stream, {1: 48, 3: 12, 10: 4}[kind])
    length = {1: 44, 3: 8}.get(kind)
    data = read_exactly(stream, struct.unpack_from("<I", body, length)[0]) if length is not None else b""
    return kind, body, data


def send(kind, body, data=b"", magic=MAGIC):
    sys.stdout.buffer.write(struct.pack("<IHHHH", magic, 1, 0, 7, kind) + body + data)
    sys.stdout.buffer.flush()


def send_wave(rate, samples, last, sample_format=LINEAR16):
    send(7, struct.pack("<IIHHI", 0, sample_format + rate, 4 if last else 0, 0, len(samples)), samples)


def send_text(rate, samples, last):
    for at in range(0, len(samples), CHUNK):
        send_wave(rate, samples[at:at + CHUNK], last and at + CHUNK >= len(samples))


def main():
    if os.environ.get("STUB_FDS"):
        # The listing's own descriptor is closed once it is made.
        listed = [n for n in sorted(int(n) for n in os.listdir("/proc/self/fd"))
                  if os.path.exists("/proc/self/fd/%d" % n)]
        with open(os.environ["STUB_FDS"] + ".part", "w") as out:
            out.write(" ".join(str(fd) for fd in listed))
        os.rename(os.environ["STUB_FDS"] + ".part", os.environ["STUB_FDS"])
    mode = os.environ.get("STUB_MODE", "echo")
    kind, body, _ = read_request(sys.stdin.buffer)
    assert kind == 1, "no open request first"
    rate = struct.unpack_from("<I", body, 0)[0] - LINEAR16
    # The OPEN is answered before the text comes: a client sends its text
    # once the channel is open.
    send(5, struct.pack("<HHHH", 1, 1 if mode == "refuse" else 0, 1, 0))
    if mode == "refuse":
        return
    kind, _, text = read_request(sys.stdin.buffer)
    assert kind == 3, "no text after the open request"
    if os.environ.get("STUB_SPOKEN"):
        open(os.environ["STUB_SPOKEN"], "a").close()
    if mode == "garbage":
        send(7, bytes(16), magic=0x12345678)
        return
    if mode == "format":
        send_wave(rate, b"\0\0", True, sample_format=0x11100000)
        return
    if not any(chr(c).isalnum() for c in text):
        text = b""
    half = len(text) // 2
    if mode == "rate":
        send_text(rate, text[:half], False)
        send_text(2 * rate, text[half:], True)
        return
    if mode != "echo":
        send_text(rate, text[:half], False)
        text = text[half:]
    if mode == "kill":
        os.kill(os.getpid(), signal.SIGKILL)
    if mode == "exit":
        sys.exit(3)
    mark = os.environ.get("STUB_MARK", "")
    if mode in ("hang", "deaf", "stopped"):
        if mode == "deaf":
            signal.signal(signal.SIGTERM, signal.SIG_IGN)
        with open(mark + ".part", "w") as out:
            out.write(str(os.getpid()))
        os.rename(mark + ".part", mark)
        if mode == "stopped":
            os.kill(os.getpid(), signal.SIGSTOP)
        time.sleep(120)
        sys.exit(1)
    if mode == "gate":
        open("%s.%d" % (mark, os.getpid()), "w").close()
        writers = int(os.environ["STUB_WRITERS"])
        for _ in range(6000):
            if len(glob.glob(mark + ".*")) >= writers:
                break
            time.sleep(0.01)
    for _ in range(int(os.environ.get("STUB_REPEAT", "1")) - 1):
        send_wave(rate, text, False)
    send_text(rate, text, True)
    if not text:
        send_wave(rate, b"", True)
    # The exit command, or the end of the input.
    while read_request(sys.stdin.buffer)[0] != 10:
        pass


if __name__ == "__main__":
    main()
