#!/usr/bin/env python3
"""Checks the WAV files the main job (scripts/run-engine.sh) wrote: each one
whole 16-bit mono PCM at the channel's rate, as long as its text takes to
say at a speaker's pace, and speech, not silence.

    check-main-job.py RATE OUT.wav WORDS [OUT.wav WORDS ...]
"""
import math
import struct
import sys


def fail(path, why):
    sys.exit(f"{path}: {why}")


def chunks(data, path):
    if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        fail(path, "not a RIFF WAVE file")
    if struct.unpack_from("<I", data, 4)[0] != len(data) - 8:
        fail(path, "the RIFF size is not the file's")
    at = 12
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        if at + 8 + size > len(data):
            fail(path, f"chunk {tag!r} runs past the end")
        yield tag, data[at + 8:at + 8 + size]
        at += 8 + size + (size & 1)


def check(path, rate, words):
    with open(path, "rb") as f:
        found = dict(chunks(f.read(), path))
    if b"fmt " not in found or b"data" not in found:
        fail(path, "no fmt or data chunk")
    form, channels, got_rate, _, _, bits = struct.unpack_from("<HHIIHH", found[b"fmt "])
    if (form, channels, got_rate, bits) != (1, 1, rate, 16):
        fail(path, f"format {form}, {channels} channels, {got_rate} Hz, {bits} bits")
    samples = struct.unpack(f"<{len(found[b'data']) // 2}h", found[b"data"])
    seconds = len(samples) / rate
    # Between 1.5 and 5 words a second, pauses included.
    if not words / 5 <= seconds <= words / 1.5:
        fail(path, f"{seconds:.2f} s for {words} words")
    # Speech: loud enough in most tenths of a second, not clipped.
    tenth = rate // 10
    loud = sum(1 for i in range(0, len(samples) - tenth, tenth)
               if math.sqrt(sum(s * s for s in samples[i:i + tenth]) / tenth) > 300)
    if loud < 0.5 * len(samples) / tenth:
        fail(path, f"speech in {loud} tenths of a second of {len(samples) // tenth}")
    clipped = sum(1 for s in samples if abs(s) >= 32767)
    if clipped > len(samples) // 1000:
        fail(path, f"{clipped} clipped samples")
    print(f"{path}: {seconds:.2f} s, speech in {loud} tenths of a second")


def main(argv):
    if len(argv) < 4 or len(argv) % 2:
        sys.exit(__doc__)
    rate = int(argv[1])
    for path, words in zip(argv[2::2], argv[3::2]):
        check(path, rate, int(words))


if __name__ == "__main__":
    main(sys.argv)
