#!/usr/bin/env python3
"""Long unpunctuated texts on the Italian channel, as a client sees them.

    long_text_bench.py TTS [SETUP_DIR] [BASE_KB] [SIZES]

For each kind of text (a run of digits, Italian words without punctuation)
and each size of 1x .. 8x BASE_KB kilobytes (default 2.5 kB; SIZES, e.g.
"1,2,4,8", chooses the multiples): a fresh engine opens the Italian male
16 kHz channel and gets the text; printed are the seconds to the first
audio, to the end of the speech and the engine's peak resident memory.
Then, on a text of 8x the size, the seconds each of EXIT, CLOSE and
DISCARDSPEECH takes to be honoured when sent a second after the text: EXIT
until the engine has ended, CLOSE until a new open on the same engine is
answered, DISCARDSPEECH until the channel answers a request sent after it. A cost that
grows with the text shows as a per-kilobyte figure that grows with the size.
Not part of the tests: the figures depend on the machine and its load.
"""
import os
import struct
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import speak  # noqa: E402

SETUP_FILE = "xitaits.16m.chn"
RATE = 16000
CLOSE_COMMAND = 2
DISCARD_COMMAND = 5
END_OF_SPEECH = 4
WORDS = ("la citta di roma ha una storia lunga e ricca di arte che attira ogni anno "
         "molti visitatori da tutto il mondo e il fiume scorre lento sotto i ponti ").split()


def text_of(kind, size):
    if kind == "digits":
        return ("1234567890" * (size // 10 + 1))[:size]
    words, length = [], 0
    while length < size:
        words.append(WORDS[len(words) % len(WORDS)])
        length += len(words[-1]) + 1
    return " ".join(words)[:size].rstrip()


class anEngine:
    """An engine process, its replies read on a thread of their own."""

    def __init__(self, tts, setup_dir):
        command_line = [tts] + (["-dir", os.path.abspath(setup_dir)] if setup_dir else [])
        self.process = subprocess.Popen(command_line, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)
        self.replies = []
        self.arrived = threading.Condition()
        self.peak_kb = 0
        self.seen = 0
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self._watch, daemon=True).start()

    def _read(self):
        while True:
            reply = speak.read_package(self.process.stdout)
            with self.arrived:
                self.replies.append((time.monotonic(), reply))
                self.arrived.notify_all()
            if reply is None:
                return

    def _watch(self):
        status = "/proc/%d/status" % self.process.pid
        while self.process.poll() is None:
            try:
                with open(status) as lines:
                    for line in lines:
                        if line.startswith("VmHWM:"):
                            self.peak_kb = max(self.peak_kb, int(line.split()[1]))
            except OSError:
                return
            time.sleep(0.05)

    def send(self, data):
        self.process.stdin.write(data)
        self.process.stdin.flush()

    def skip(self):
        """Later waits look only at replies that come from now on."""
        with self.arrived:
            self.seen = len(self.replies)

    def wait_for(self, test, timeout):
        """The arrival time of the first reply not yet passed over that passes
        test; None at the end of the output or after timeout seconds."""
        deadline = time.monotonic() + timeout
        with self.arrived:
            while True:
                for at, reply in self.replies[self.seen:]:
                    if reply is None:
                        return None
                    if test(reply):
                        return at
                    self.seen += 1
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self.arrived.wait(left)

    def open(self, packet_id):
        self.send(speak.open_request(packet_id, SETUP_FILE, RATE))
        return self.wait_for(lambda r: r[0] == 5, 120)

    def finish(self):
        try:
            self.send(speak.command(0, 999, speak.EXIT_COMMAND))
            self.process.stdin.close()
        except (BrokenPipeError, ValueError):
            pass
        self.process.wait()


def get_value(channel, packet_id, name):
    return speak.package(2, channel, packet_id, name.encode("latin-1").ljust(64, b"\0"))


def is_audio(reply):
    return reply[0] == 7 and len(reply[2]) > 0


def is_end(reply):
    return reply[0] == 7 and struct.unpack_from("<H", reply[1], 8)[0] & END_OF_SPEECH


def speak_once(tts, setup_dir, kind, size):
    engine = anEngine(tts, setup_dir)
    engine.open(1)
    started = time.monotonic()
    engine.send(speak.text_request(1, 2, text_of(kind, size)))
    first = engine.wait_for(is_audio, 600)
    end = engine.wait_for(is_end, 600)
    engine.finish()
    seconds = lambda at: (at - started) if at is not None else float("nan")
    return seconds(first), seconds(end), engine.peak_kb / 1024.0


def stop_latency(tts, setup_dir, kind, size, how):
    engine = anEngine(tts, setup_dir)
    engine.open(1)
    engine.send(speak.text_request(1, 2, text_of(kind, size)))
    time.sleep(1.0)
    engine.skip()
    sent = time.monotonic()
    if how == "EXIT":
        engine.send(speak.command(0, 3, speak.EXIT_COMMAND))
        try:
            engine.process.wait(120)
            done = time.monotonic()
        except subprocess.TimeoutExpired:
            done = None
    elif how == "CLOSE":
        engine.send(speak.command(1, 3, CLOSE_COMMAND))
        engine.send(speak.open_request(4, SETUP_FILE, RATE))
        done = engine.wait_for(lambda r: r[0] == 5, 120)
    else:
        # Honoured once the channel answers again.
        engine.send(speak.command(1, 3, DISCARD_COMMAND) + get_value(1, 4, "QVOX_LANGUAGE_SUBDIR"))
        done = engine.wait_for(lambda r: r[0] == 6, 120)
    if engine.process.poll() is None:
        engine.process.kill()
        engine.process.wait()
    return (done - sent) if done is not None else float("inf")


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    tts = argv[1]
    setup_dir = argv[2] if len(argv) > 2 and argv[2] else os.path.join(ROOT, "data", "channels")
    base = int(float(argv[3]) * 1000) if len(argv) > 3 else 2500
    multiples = [int(m) for m in argv[4].split(",")] if len(argv) > 4 else list(range(1, 9))
    for kind in ("digits", "words"):
        print("%-6s %8s %10s %10s %10s %9s" % (kind, "bytes", "first s", "end s", "end ms/kB", "peak MB"))
        for m in multiples:
            first, end, peak = speak_once(tts, setup_dir, kind, base * m)
            print("%-6s %8d %10.2f %10.2f %10.1f %9.0f" % ("", base * m, first, end, end * 1e6 / (base * m), peak))
            sys.stdout.flush()
    for kind in ("digits", "words"):
        for how in ("EXIT", "CLOSE", "DISCARDSPEECH"):
            print("%s during %d %s: honoured in %.2f s" % (how, base * 8, kind,
                                                           stop_latency(tts, setup_dir, kind, base * 8, how)))
            sys.stdout.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
