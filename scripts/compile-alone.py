#!/usr/bin/env python3
"""Compiles files of a configured build alone, syntax only, each with the
command its build gives it: the files of its unity batches whose path
matches PATTERN (the first of a batch is alone there already) and, with
--plain, the files it compiles on their own whose path matches PATTERN. A
file that leans on what a batch mate included fails here as it fails in a
build file by file. The build's precompiled headers are used as it uses
them, so they must be built.

    compile-alone.py [--plain] [-j JOBS] BUILD PATTERN
"""
import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

UNITY = re.compile(r"/Unity/unity_\d+_cxx\.cxx$")
INCLUDE = re.compile(r'^#include "(.+)"$', re.M)


def alone(command, source, file):
    """The command compiling source, for file alone and syntax only."""
    words, out = shlex.split(command), []
    skip = False
    for word in words:
        if skip:
            skip = False
        elif word == "-o":
            skip = True
        elif word not in ("-c", source):
            out.append(word)
    # A compiler launcher (ccache) would only get in the way.
    if os.path.basename(out[0]) == "ccache":
        out = out[1:]
    return out + ["-fsyntax-only", file]


def units(build, pattern, plain):
    """(file, directory, arguments) of each file to compile alone."""
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    seen = set()
    for entry in entries:
        source = entry["file"]
        if UNITY.search(source):
            # A batch's first file is compiled as if alone already.
            with open(source) as f:
                files = INCLUDE.findall(f.read())[1:]
        elif plain:
            files = [source]
        else:
            continue
        for file in files:
            if not re.search(pattern, file):
                continue
            # Once a file, though several programs compile it (the fuzz
            # targets' driver).
            if file not in seen:
                seen.add(file)
                yield file, entry["directory"], alone(entry["command"], source, file)


def compile_one(unit):
    file, directory, arguments = unit
    done = subprocess.run(arguments, cwd=directory, capture_output=True, text=True)
    return file, done.returncode, done.stdout + done.stderr


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--plain", action="store_true")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    parser.add_argument("build")
    parser.add_argument("pattern")
    args = parser.parse_args()
    todo = list(units(args.build, args.pattern, args.plain))
    if not todo:
        sys.exit(f"compile-alone: no file of {args.build} matches {args.pattern}")
    failed = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for file, status, output in pool.map(compile_one, todo):
            if status != 0 or output:
                failed.append(file)
                print(f"--- {file} alone:\n{output}", end="")
    print(f"compile-alone: {len(todo)} files compiled alone in {args.build}, {len(failed)} failed")
    for file in failed:
        print(f"  does not compile alone: {file}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
