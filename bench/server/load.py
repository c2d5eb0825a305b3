#!/usr/bin/env python3
"""One engine serving many channels, against as many engines of one channel.

    load.py TTS [--setup-dir DIR] [--cores 0-5] [--channels 1,8,32,64] [--modes threaded,inline,engines]
            [--texts 1] [--words 300] [--repeat 1] [--client-cores LIST]

For each number of channels N and each mode, N English texts of about
--words words (different texts, made from the sentences of the repository's
reading texts) are spoken at 16 kHz on the default American English male
channel:
  threaded  one engine, N channels each on a thread of its own;
  inline    one engine, N channels run by the engine's loop;
  engines   N engine processes of one channel each.
Every engine runs under "taskset -c CORES". The channels are opened first;
the clock runs from the moment the texts are sent until the last text's end
of speech. Each channel speaks --texts texts, one after the other (the next
is sent when the last has ended).

Printed per run: the audio seconds made per second of wall-clock time (and
per second of the engines' processor time, which a machine busy with other
work changes less), and its ratio to the best rate of the same mode at fewer channels and to the
"engines" mode at the same N. Every text's audio is compared byte for byte
with the same text spoken alone (one engine, one channel); a text whose
audio differs, or that never ends, is counted and makes the exit status 1.
--repeat R runs the whole table R times, the modes interleaved.

The client (this script, one thread reading every engine's output) runs on
--client-cores when given: keep it off the engine's cores.
Not a test: the figures depend on the machine and its load.
"""
import argparse
import os
import random
import re
import select
import struct
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import speak  # noqa: E402

SETUP_FILE = "xengusg.16m.chn"
RATE = 16000
IN_LINE, THREADED = 1, 2
END_OF_SPEECH = 4
SPEAKER_BLOCK = "<ffffff f HH"  # as speak.open_request packs it
SOURCES = [os.path.join(ROOT, "data", "texts", "thousand_words.txt"),
           os.path.join(ROOT, "bench", "listening", "sentences.txt")]
TIMEOUT = 300.0  # seconds a run may take before its texts count as never ended


def sentences():
    found = []
    for path in SOURCES:
        with open(path, encoding="latin-1") as lines:
            text = " ".join(lines.read().split())
        found += [s for s in re.split(r"(?<=[.!?])\s+", text) if s]
    return found


def make_texts(count, words, seed=99):
    """count different texts of at least words words, the same every run."""
    pool = sentences()
    chooser = random.Random(seed)
    texts = []
    for _ in range(count):
        chosen, length = [], 0
        while length < words:
            sentence = chooser.choice(pool)
            chosen.append(sentence)
            length += len(sentence.split())
        texts.append(" ".join(chosen))
    return texts


def open_request(packet_id, model):
    """speak.open_request with the threading model of the mode."""
    request = bytearray(speak.open_request(packet_id, SETUP_FILE, RATE))
    # After the header, the audio format, the speaker block and the language.
    request[12 + 4 + struct.calcsize(SPEAKER_BLOCK) + 2] = model
    return bytes(request)


class anEngine:
    """An engine process whose replies are parsed as they come."""

    def __init__(self, tts, cores):
        command_line = (["taskset", "-c", cores] if cores else []) + tts
        self.process = subprocess.Popen(command_line, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)
        os.set_blocking(self.process.stdout.fileno(), False)
        self.pending = bytearray()
        self.opened = {}   # open request's packet id -> channel id (0: refused)
        self.audio = {}    # (channel, text packet id) -> bytearray
        self.ended = set()  # (channel, text packet id)
        self.closed = False

    def send(self, data):
        self.process.stdin.write(data)
        self.process.stdin.flush()

    def take(self):
        """Reads what is there and parses every whole package in it."""
        try:
            data = os.read(self.process.stdout.fileno(), 1 << 20)
        except BlockingIOError:
            return
        if not data:
            self.closed = True
            return
        self.pending += data
        at = 0
        size = len(self.pending)
        view = memoryview(self.pending)
        while size - at >= 12:
            magic, channel, _, _, kind = struct.unpack_from("<IHHHH", self.pending, at)
            if magic != speak.MAGIC or kind not in speak.BODY_SIZE:
                raise ValueError("unreadable reply of type %d" % kind)
            body_size = speak.BODY_SIZE[kind]
            if size - at < 12 + body_size:
                break
            body = at + 12
            if kind == 15:
                length = (struct.unpack_from("<I", self.pending, body + 4)[0]
                          if struct.unpack_from("<I", self.pending, body)[0] == 2 else 0)
            elif kind in speak.DATA_LENGTH_AT:
                length = struct.unpack_from("<I", self.pending, body + speak.DATA_LENGTH_AT[kind])[0]
            else:
                length = 0
            end = body + body_size + length
            if end > size:
                break
            if kind == 5:
                reference, result, channel_id = struct.unpack_from("<HHH", self.pending, body)
                self.opened[reference] = channel_id if result == 0 else 0
            elif kind == 7:
                reference = struct.unpack_from("<H", self.pending, body)[0]
                key = (channel, reference)
                if length:
                    self.audio.setdefault(key, bytearray()).extend(view[body + body_size:end])
                if struct.unpack_from("<H", self.pending, body + 8)[0] & END_OF_SPEECH:
                    self.ended.add(key)
            at = end
        view.release()
        del self.pending[:at]

    def finish(self):
        try:
            self.send(speak.command(0, 9999, speak.EXIT_COMMAND))
            self.process.stdin.close()
        except (BrokenPipeError, ValueError):
            pass
        while not self.closed:
            select.select([self.process.stdout], [], [], 1.0)
            self.take()
        # The engine's processor time, its threads' sum (taskset has become it).
        _, status, usage = os.wait4(self.process.pid, 0)
        self.process.returncode = os.waitstatus_to_exitcode(status)
        self.cpu = usage.ru_utime + usage.ru_stime


def pump(engines, done, timeout):
    """Reads every engine's output until done() or timeout; False on timeout."""
    deadline = time.monotonic() + timeout
    while not done():
        live = [engine for engine in engines if not engine.closed]
        if not live or time.monotonic() > deadline:
            return False
        ready, _, _ = select.select([engine.process.stdout for engine in live], [], [], 1.0)
        for engine in live:
            if engine.process.stdout in ready:
                engine.take()
    return True


def run(tts, cores, mode, channels, texts, model=None):
    """Speaks the texts on the channels, each channel its share of them in
    order (channel i the i-th share); gives (audio seconds, wall seconds,
    engine processor seconds (start-up and open included), {(channel index,
    text index): audio or None})."""
    separate = mode == "engines"
    engines = [anEngine(tts, cores) for _ in range(channels if separate else 1)]
    if model is None:
        model = IN_LINE if mode == "inline" else THREADED
    places = []  # (engine, open packet id)
    for index in range(channels):
        engine = engines[index if separate else 0]
        engine.send(open_request(index + 1, model))
        places.append((engine, index + 1))
    if not pump(engines, lambda: all(packet in engine.opened for engine, packet in places), 120):
        sys.exit("the channels did not open")
    if any(engine.opened[packet] == 0 for engine, packet in places):
        sys.exit("a channel was refused")
    # Each channel speaks its texts one after the other, as a client that
    # waits for one text's end before it sends the next (texts sent
    # together are one stream of speech, not texts spoken alone).
    keys = {}  # (channel index, text index) -> (engine, (channel id, packet id))
    share = len(texts) // channels
    waiting = [list(range(index * share, (index + 1) * share)) for index in range(channels)]
    current = [None] * channels

    def send_next():
        for index in range(channels):
            engine, packet = places[index]
            if current[index] is not None and current[index] not in engine.ended:
                continue
            if not waiting[index]:
                current[index] = None
                continue
            text_index = waiting[index].pop(0)
            key = (engine.opened[packet], 1000 + text_index)
            engine.send(speak.text_request(key[0], key[1], texts[text_index]))
            keys[(index, text_index)] = (engine, key)
            current[index] = key
        return all(key is None for key in current)

    started = time.monotonic()
    send_next()
    pump(engines, send_next, TIMEOUT)
    wall = time.monotonic() - started
    for engine in engines:
        engine.finish()
    cpu = sum(engine.cpu for engine in engines)
    audio = {}
    total = 0
    for where, (engine, key) in keys.items():
        made = engine.audio.get(key, bytearray())
        total += len(made)
        audio[where] = bytes(made) if key in engine.ended else None
    return total / 2.0 / RATE, wall, cpu, audio


def references(tts, cores, texts, per_channel):
    """Each channel's texts spoken alone (one engine, one in-line channel, the
    texts one after the other as in run), several engines at a time."""
    found = {}
    batch = max(1, len(parse_cores(cores)) if cores else os.cpu_count() or 1)
    channels = len(texts) // per_channel
    for first in range(0, channels, batch):
        count = min(batch, channels - first)
        chosen = texts[first * per_channel:(first + count) * per_channel]
        _, _, _, audio = run(tts, cores, "engines", count, chosen, IN_LINE)
        for (index, text_index), made in audio.items():
            found[first * per_channel + text_index] = made
    return found


def parse_cores(text):
    cores = []
    for part in text.split(","):
        if "-" in part:
            low, high = part.split("-")
            cores += range(int(low), int(high) + 1)
        elif part:
            cores.append(int(part))
    return cores


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tts")
    parser.add_argument("--setup-dir", default="", help="the engine's channel folder (for an engine without launcher)")
    parser.add_argument("--cores", default="0-5")
    parser.add_argument("--channels", default="1,8,32,64")
    parser.add_argument("--modes", default="threaded,inline,engines")
    parser.add_argument("--texts", type=int, default=1, help="texts per channel")
    parser.add_argument("--words", type=int, default=300)
    parser.add_argument("--repeat", type=int, default=1)
    parser.add_argument("--client-cores", default="")
    arguments = parser.parse_args()
    arguments.tts = [arguments.tts] + (["-dir", os.path.abspath(arguments.setup_dir)] if arguments.setup_dir else [])
    if arguments.client_cores:
        os.sched_setaffinity(0, parse_cores(arguments.client_cores))
    counts = [int(n) for n in arguments.channels.split(",")]
    modes = arguments.modes.split(",")
    texts = make_texts(max(counts) * arguments.texts, arguments.words)
    alone = references(arguments.tts, arguments.cores, texts, arguments.texts)
    if any(audio is None or not audio for audio in alone.values()):
        sys.exit("a text spoken alone gave no audio")
    print("%d texts of %d+ words, %.0f s of audio each on average; engines on cores %s" %
          (len(texts), arguments.words, sum(len(a) for a in alone.values()) / 2.0 / RATE / len(texts),
           arguments.cores))
    rates = {}  # (mode, channels) -> [rates]
    cpus = {}  # (mode, channels) -> [audio seconds per processor second]
    faults = 0
    for round_index in range(arguments.repeat):
        for channels in counts:
            for mode in modes:
                chosen = texts[:channels * arguments.texts]
                seconds, wall, cpu, audio = run(arguments.tts, arguments.cores, mode, channels, chosen)
                lost = sum(1 for made in audio.values() if made is None)
                differ = sum(1 for (_, t), made in audio.items() if made is not None and made != alone[t])
                faults += lost + differ
                rate = seconds / wall
                rates.setdefault((mode, channels), []).append(rate)
                cpus.setdefault((mode, channels), []).append(seconds / cpu)
                print("round %d %-8s %3d channels: %8.0f audio s/s (%.1f s of audio in %.2f s; %.0f audio s "
                      "per processor s)%s" %
                      (round_index + 1, mode, channels, rate, seconds, wall, seconds / cpu,
                       "" if not (lost or differ) else "  %d never ended, %d differ" % (lost, differ)),
                      flush=True)
    print("\nmedian audio seconds per second; ratios to the best rate of the mode at fewer channels "
          "and to separate engines at the same count")
    median = {key: sorted(values)[len(values) // 2] for key, values in rates.items()}
    per_cpu = {key: sorted(values)[len(values) // 2] for key, values in cpus.items()}
    for mode in modes:
        for channels in counts:
            rate = median[(mode, channels)]
            fewer = [median[(mode, n)] for n in counts if n < channels]
            line = "%-8s %3d: %8.0f  (%6.0f per processor s)" % (mode, channels, rate, per_cpu[(mode, channels)])
            if fewer:
                line += "   x%.2f of best at fewer" % (rate / max(fewer))
            if mode != "engines" and ("engines", channels) in median:
                line += "   x%.2f of engines" % (rate / median[("engines", channels)])
            print(line)
    if faults:
        print("%d texts never ended or differ from the text spoken alone" % faults)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
