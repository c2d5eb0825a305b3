#!/usr/bin/env python3
"""Compiles files of a configured build alone, syntax only, as the default
build compiles them: each with the command its build gives it, less the
precompiled header (the default build has none). The files whose path
matches PATTERN that the build compiles otherwise are compiled so: those
of its unity batches and those it compiles on their own with the
precompiled header (a batch's first file, without it, is alone there
already); with --plain, the other files it compiles on their own too. A
file that leans on what a batch mate or the precompiled header included
fails here as it fails in the default build.

With clang, GoogleTest's header is precompiled once for each set of flags,
alone, and read first by each file that includes it before anything else:
the same unit as the default build's, parsed in a third of the time.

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
import tempfile

UNITY = re.compile(r"/Unity/unity_\d+_cxx\.cxx$")
INCLUDE = re.compile(r'^#include "(.+)"$', re.M)
# What CMake names the precompiled header and the unit that makes it.
PCH = re.compile(r"(^|/)cmake_pch\.[^/]*$")
# A file whose first line of code includes GoogleTest's header.
GTEST_FIRST = re.compile(r"\A(?:\s|//[^\n]*|/\*.*?\*/)*#[ \t]*include[ \t]*<gtest/gtest\.h>", re.S)


def without_pch(words):
    """The words of a command less the precompiled header's (g++'s
    "-include HEADER", clang's "-Xclang -include(-pch) -Xclang FILE") and
    its -Winvalid-pch; and whether there were any."""
    out, i = [], 0
    while i < len(words):
        # clang's own options come in -Xclang pairs: a pair is one word.
        width = 2 if words[i] == "-Xclang" and i + 1 < len(words) else 1
        option = words[i + width - 1]
        end = i + 2 * width
        if option in ("-include", "-include-pch") and end <= len(words) and PCH.search(words[end - 1]):
            i = end
        elif option == "-Winvalid-pch":
            i += width
        else:
            out += words[i:i + width]
            i += width
    return out, len(out) < len(words)


def alone(command, source):
    """The command compiling source, less its file, output and precompiled
    header, syntax only; and whether it had the precompiled header."""
    words, pch = without_pch(shlex.split(command))
    out, skip = [], False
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
    return out + ["-fsyntax-only"], pch


def units(build, pattern, plain):
    """(file, directory, arguments) of each file to compile alone."""
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    seen = set()
    for entry in entries:
        source = entry["file"]
        if PCH.search(source):
            continue  # the unit that makes the precompiled header
        arguments, pch = alone(entry["command"], source)
        if UNITY.search(source):
            with open(source) as f:
                files = INCLUDE.findall(f.read())
            # A batch's first file is compiled as if alone already, unless
            # the precompiled header came before it.
            files = files if pch else files[1:]
        elif plain or pch:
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
                yield file, entry["directory"], arguments + [file]


def compile_one(unit):
    file, directory, arguments = unit
    done = subprocess.run(arguments, cwd=directory, capture_output=True, text=True)
    return file, done.returncode, done.stdout + done.stderr


def gtest_first(todo, folder):
    """todo, each file that starts by including GoogleTest's header reading
    it precompiled (clang only), and the units that precompile it in
    folder, one for each set of flags."""
    header = os.path.join(folder, "gtest.hxx")
    with open(header, "w") as f:
        f.write("#include <gtest/gtest.h>\n")
    pchs, out = {}, []
    for file, directory, arguments in todo:
        with open(file, encoding="utf-8", errors="replace") as f:
            first = GTEST_FIRST.match(f.read())
        if first and "clang" in os.path.basename(arguments[0]):
            flags = (directory, tuple(arguments[:-2]))  # less -fsyntax-only and the file
            pch = pchs.setdefault(flags, os.path.join(folder, f"gtest{len(pchs)}.pch"))
            arguments = arguments[:-1] + ["-Xclang", "-include-pch", "-Xclang", pch, file]
        out.append((file, directory, arguments))
    return out, [(header, directory, list(flags) + ["-Xclang", "-emit-pch", "-fpch-instantiate-templates",
                                                    "-x", "c++-header", "-o", pch, header])
                 for (directory, flags), pch in pchs.items()]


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
    selected = {file for file, _, _ in todo}
    failed, compiled = [], set()
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool, \
            tempfile.TemporaryDirectory(prefix="compile-alone-", dir=os.path.abspath(args.build)) as folder:
        todo, pchs = gtest_first(todo, folder)
        for header, status, output in pool.map(compile_one, pchs):
            if status != 0 or output:
                sys.exit(f"compile-alone: {header} does not compile:\n{output}")
        for file, status, output in pool.map(compile_one, todo):
            compiled.add(file)
            if status != 0 or output:
                failed.append(file)
                print(f"--- {file} alone:\n{output}", end="")
    # A file selected but never compiled would pass unseen.
    for file in sorted(selected - compiled):
        failed.append(file)
        print(f"--- {file} was selected but not compiled")
    print(f"compile-alone: {len(todo)} files compiled alone in {args.build}, {len(failed)} failed")
    for file in failed:
        print(f"  does not compile alone: {file}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
