#!/usr/bin/env python3
"""Writes the engine's functions and data in the order a short job first
touches them.

    make-start-order.py BUILD_DIR [OUT]

Runs BUILD_DIR's engine under valgrind's lackey tool as the README's client
runs it (start, the default English channel's open at 16 kHz, a short text
spoken, exit) and writes the names of the engine program's functions and
variables, each where it was first touched, to OUT (default:
ttslibs/server/app/start_order.txt). The engine's link gives the file to
lld, which puts them together in that order: a start then touches a few
dozen pages of code and data instead of hundreds spread over the whole
program. Run it again after large changes to the engine; a name the program
no longer has is skipped by the link, a new one goes where the link puts it.
"""
import bisect
import os
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import speak  # noqa: E402

TEXT = "Hello world. This is a test."
SYMBOL_TYPES = "tTWwdDbBrRVvu"


def program_symbols(program):
    """(address, size, name) of the program's functions and variables, by
    address."""
    listing = subprocess.run(["nm", "-n", "-S", "--defined-only", program],
                             capture_output=True, text=True, check=True).stdout
    symbols = []
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) == 4 and fields[2] in SYMBOL_TYPES:
            symbols.append((int(fields[0], 16), max(int(fields[1], 16), 1), fields[3]))
    return symbols


def first_touch_order(symbols, trace_lines):
    """Names of the symbols holding the traced addresses (instructions run,
    data read or written), first touched first; names sharing an address
    (aliases) go together."""
    starts = [address for address, _, _ in symbols]
    order, seen, addresses = [], set(), set()
    for line in trace_lines:
        if line[:2] not in ("I ", " L", " S", " M"):
            continue
        address = int(line[3:line.index(",")], 16)
        if address in addresses:
            continue
        addresses.add(address)
        at = bisect.bisect_right(starts, address) - 1
        if at < 0 or address >= symbols[at][0] + symbols[at][1] or symbols[at][0] in seen:
            continue
        seen.add(symbols[at][0])
        first = at
        while first > 0 and symbols[first - 1][0] == symbols[at][0]:
            first -= 1
        while first < len(symbols) and symbols[first][0] == symbols[at][0]:
            order.append(symbols[first][2])
            first += 1
    return order


def main(argv):
    if len(argv) not in (2, 3):
        sys.exit(__doc__)
    build = os.path.abspath(argv[1])
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = argv[2] if len(argv) == 3 else os.path.join(source, "ttslibs/server/app/start_order.txt")
    engine = os.path.join(build, "ttslibs/server/tts")
    with tempfile.TemporaryDirectory() as scratch:
        trace = os.path.join(scratch, "trace")
        wrapper = os.path.join(scratch, "engine")
        with open(wrapper, "w") as script:
            script.write('#!/bin/sh\nexec valgrind --tool=lackey --trace-mem=yes '
                         '--log-file="%s" "%s" "$@"\n' % (trace, engine))
        os.chmod(wrapper, stat.S_IRWXU)
        with open(os.devnull, "w") as quiet:
            audio = speak.speak(wrapper, os.path.join(build, "data/channels"), "xengusg.16m.chn",
                                16000, TEXT, messages=quiet)
        if not audio:
            sys.exit("the engine spoke nothing under valgrind")
        with open(trace) as lines:
            order = first_touch_order(program_symbols(engine), lines)
    with open(out, "w") as file:
        file.write("# The engine's functions and data in the order a short job first touches\n"
                   "# them (scripts/make-start-order.py); lld's symbol ordering file.\n")
        file.write("".join(name + "\n" for name in order))
    print("%s: %d names" % (out, len(order)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
