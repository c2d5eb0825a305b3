#!/usr/bin/env python3
"""The engine against Flite kal16 in one run, as a client sees them.

    compare_with_flite.py TTS [TEXT_FILE] [RUNS]

For each run: the engine process started, the default 16 kHz channel
opened and EXIT (start-up alone); then the engine started again to speak
the text (1,000 words by default) to its end and exit; then
"flite -voice kal16" on the same text into a WAV file. Prints the best and
the median wall time and processor time (user + system of the child) of
each, and the milliseconds per second of audio. Not part of the tests: the
figures depend on the machine and its load.
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import speak  # noqa: E402

SETUP_DIR = os.path.join(ROOT, "data", "channels")
SETUP_FILE = "xengusg.16m.chn"
RATE = 16000


def children_processor():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def measured(action):
    """(wall seconds, processor seconds of the children, action's result)."""
    processor = children_processor()
    started = time.monotonic()
    result = action()
    return time.monotonic() - started, children_processor() - processor, result


def engine_open_exit(tts):
    engine = subprocess.Popen([tts, "-dir", SETUP_DIR], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL)
    engine.stdin.write(speak.open_request(1, SETUP_FILE, RATE))
    engine.stdin.flush()
    kind, body, _ = speak.read_package(engine.stdout)
    opened = kind == 5 and int.from_bytes(body[2:4], "little") == 0
    # EXIT only after the answer: sent together it would overtake the open.
    engine.stdin.write(speak.command(0, 100, speak.EXIT_COMMAND))
    engine.stdin.close()
    engine.stdout.read()
    engine.wait()
    if not opened:
        sys.exit("the default channel did not open")
    return 0.0


def engine_speak(tts, text):
    with open(os.devnull, "w") as quiet:
        saved = os.dup(2)
        os.dup2(quiet.fileno(), 2)  # the engine's message stream
        try:
            samples = speak.speak(tts, SETUP_DIR, SETUP_FILE, RATE, text)
        finally:
            os.dup2(saved, 2)
            os.close(saved)
    return len(samples) / 2 / RATE


def flite_speak(flite, text_file, out):
    subprocess.run([flite, "-voice", "kal16", "-f", text_file, "-o", out], check=True)
    with wave.open(out) as w:
        return w.getnframes() / w.getframerate()


def report(name, runs):
    walls = [r[0] for r in runs]
    processors = [r[1] for r in runs]
    audio = runs[0][2]
    line = "%-28s wall best %8.1f ms median %8.1f ms   processor best %8.1f ms median %8.1f ms" % (
        name, min(walls) * 1e3, statistics.median(walls) * 1e3, min(processors) * 1e3,
        statistics.median(processors) * 1e3)
    if audio:
        line += "   %.2f ms (processor %.2f ms) per s of %.1f s audio" % (
            min(walls) * 1e3 / audio, min(processors) * 1e3 / audio, audio)
    print(line)


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    tts = os.path.abspath(argv[1])
    text_file = argv[2] if len(argv) > 2 and argv[2] else os.path.join(ROOT, "data", "texts", "thousand_words.txt")
    count = int(argv[3]) if len(argv) > 3 else 5
    flite = shutil.which("flite")
    with open(text_file, encoding="latin-1") as f:
        text = f.read()
    print("%d words, %d runs each; wall and processor time of the child processes" % (len(text.split()), count))
    start, whole, peer = [], [], []
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "flite.wav")
        for _ in range(count):
            start.append(measured(lambda: engine_open_exit(tts)))
            whole.append(measured(lambda: engine_speak(tts, text)))
            if flite:
                peer.append(measured(lambda: flite_speak(flite, text_file, out)))
    report("engine start+open+EXIT", start)
    report("engine whole process", whole)
    if peer:
        report("flite -voice kal16", peer)
        print("engine / flite, whole process: wall %.2f, processor %.2f" % (
            min(r[0] for r in whole) / min(r[0] for r in peer), min(r[1] for r in whole) / min(r[1] for r in peer)))
    else:
        print("flite is not installed (Debian package flite): no peer figure")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
