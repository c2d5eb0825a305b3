#!/usr/bin/env python3
"""The first OPEN of the default channel, its time and the memory it holds.

    first_open_bench.py [-r ROUNDS] [-t TEXT] [--cold] ENGINE [ENGINE ...]

ENGINE is the engine itself (build/release/ttslibs/server/tts), not bin/tts.

For each engine given (two builds, say, before and after a change), in
turns so that the machine's load falls on each alike: a fresh engine is
started, opens xengusg.16m.chn at 16 kHz and ends at an EXIT sent once the
open is answered; printed are the median milliseconds from start to the
open's answer and to the engine's end, and its resident and proportional
memory (VmRSS, Pss) with the channel open, read in five rounds of their own
(reading it walks every mapped page, which the timed rounds leave out).
Then eight engines at once, each
with the channel open: the sum of their resident and proportional memory
(data read into each engine's own memory counts eight times, data mapped
from the file cache once). With -t, the whole process speaking TEXT's
contents too. With --cold, each engine and its data files are first
dropped from the file cache and read back by one untimed round of that
engine, as after a restart; else the cache is as the build or earlier runs
left it (the figures depend on it: a file, the engine's own too, that the
cache holds in small pages costs more to map). Run it under taskset for figures of one core. Not part of
the tests: the figures depend on the machine and its load.
"""
import argparse
import os
import statistics
import struct
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import speak  # noqa: E402

SETUP_FILE = "xengusg.16m.chn"
RATE = 16000
OPEN_NOTIFY = 5
WAVE = 7


def memory_kb(pid):
    """VmRSS and Pss of a process, in kilobytes."""
    found = {}
    for path, key in (("/proc/%d/status" % pid, "VmRSS:"), ("/proc/%d/smaps_rollup" % pid, "Pss:")):
        with open(path) as lines:
            for line in lines:
                if line.startswith(key):
                    found[key] = int(line.split()[1])
                    break
    return found.get("VmRSS:", 0), found.get("Pss:", 0)


def data_folder(tts):
    """The engine's data, two folders above its own folder."""
    return os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(tts)))), "data")


def drop_from_cache(paths):
    """Each file out of the file cache (written back first)."""
    for path in paths:
        descriptor = os.open(path, os.O_RDONLY)
        try:
            os.fsync(descriptor)
            os.posix_fadvise(descriptor, 0, 0, os.POSIX_FADV_DONTNEED)
        finally:
            os.close(descriptor)


def files_of(tts):
    """The engine and every file of its data."""
    yield os.path.realpath(tts)
    for top, _, names in os.walk(data_folder(tts)):
        for name in names:
            yield os.path.join(top, name)


class anEngine:
    def __init__(self, tts):
        channels = os.path.join(data_folder(tts), "channels")
        self.started = time.monotonic()
        self.process = subprocess.Popen([tts, "-dir", channels], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)

    def send(self, data):
        self.process.stdin.write(data)
        self.process.stdin.flush()

    def wait_for(self, kind, last=lambda body: True):
        while True:
            reply = speak.read_package(self.process.stdout)
            if reply is None:
                raise SystemExit("the engine ended before its reply")
            if reply[0] == kind and last(reply[1]):
                return reply

    def finish(self):
        self.send(speak.command(0, 999, speak.EXIT_COMMAND))
        self.process.stdin.close()
        self.process.wait()
        return time.monotonic() - self.started


def channel_of(engine):
    """The channel the open's answer gives; its result must be 0."""
    engine.send(speak.open_request(1, SETUP_FILE, RATE))
    body = engine.wait_for(OPEN_NOTIFY)[1]
    channel, result = struct.unpack_from("<HH", body, 0)
    if result != 0:
        raise SystemExit("the default channel did not open")
    return channel


def one_round(tts, text, measured=False):
    """Milliseconds to the open's answer and to the engine's end, and, when
    measured, its memory with the channel open (read outside the timed
    rounds: reading it walks every mapped page)."""
    engine = anEngine(tts)
    channel = channel_of(engine)
    opened = time.monotonic() - engine.started
    rss, pss = memory_kb(engine.process.pid) if measured else (0, 0)
    if text is not None:
        engine.send(speak.text_request(channel, 2, text))
        engine.wait_for(WAVE, lambda body: struct.unpack_from("<H", body, 8)[0] & speak.END_OF_SPEECH)
    ended = engine.finish()
    return opened * 1000, ended * 1000, rss, pss


def eight_at_once(tts):
    engines = [anEngine(tts) for _ in range(8)]
    for engine in engines:
        channel_of(engine)
    sums = [sum(values) for values in zip(*(memory_kb(e.process.pid) for e in engines))]
    for engine in engines:
        engine.finish()
    return sums


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("-r", "--rounds", type=int, default=40)
    parser.add_argument("-t", "--text")
    parser.add_argument("--cold", action="store_true")
    parser.add_argument("engines", nargs="+")
    arguments = parser.parse_args()
    text = None
    if arguments.text:
        with open(arguments.text, encoding="latin-1") as source:
            text = " ".join(source.read().split())
    if arguments.cold:
        for tts in arguments.engines:
            drop_from_cache(files_of(tts))
        for tts in arguments.engines:
            one_round(tts, None)
    figures = {tts: [] for tts in arguments.engines}
    for _ in range(arguments.rounds):
        for tts in arguments.engines:
            figures[tts].append(one_round(tts, None))
    spoken = {tts: [] for tts in arguments.engines}
    if text is not None:
        for _ in range(max(3, arguments.rounds // 8)):
            for tts in arguments.engines:
                spoken[tts].append(one_round(tts, text)[1])
    for tts in arguments.engines:
        rows = figures[tts]
        opened, ended = statistics.median(r[0] for r in rows), statistics.median(r[1] for r in rows)
        memory = [one_round(tts, None, True) for _ in range(5)]
        rss, pss = statistics.median(r[2] for r in memory), statistics.median(r[3] for r in memory)
        eight_rss, eight_pss = eight_at_once(tts)
        print("%s\n  open answered %.2f ms, start-open-exit %.2f ms, RSS %d kB, Pss %d kB;"
              " eight engines: RSS %d kB, Pss %d kB" % (tts, opened, ended, rss, pss, eight_rss, eight_pss))
        if spoken[tts]:
            print("  start-open-speak-exit %.1f ms" % statistics.median(spoken[tts]))


if __name__ == "__main__":
    main()
