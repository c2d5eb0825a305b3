#!/usr/bin/env python3
"""compile_alone_test.py [COMPILER...]: scripts/compile-alone.py over a
fixture build, with each compiler given (and g++ and clang++ where they
are): a file that leans on a header only the precompiled one gives it, and
a file that starts with GoogleTest's header (which clang's run reads
precompiled) and lacks another, must each fail, named, beside a file that
compiles alone; the count must be every file selected. A run that drops a
kind of file would pass the files it never compiled.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "compile-alone.py")
# What the precompiled header gives every file of the fixture.
PCH = "#include <gtest/gtest.h>\n#include <filesystem>\n#include <vector>\n"
FILES = {
    # Alone as in its batch: the witness that the compiler runs at all.
    "src/whole.cpp": "#include <vector>\nint Count() { return int(std::vector<int>(3).size()); }\n",
    # std::vector without <vector>: given by the precompiled header alone.
    "src/needs_pch.cpp": "int Count() { return int(std::vector<int>(3).size()); }\n",
    # GoogleTest's header first, std::filesystem without its header.
    "tests/gtest_first_test.cpp": "// A test of a path.\n#include <gtest/gtest.h>\n\n"
                                  "TEST(Path, HasName) { EXPECT_TRUE(std::filesystem::path(\"a\").has_filename()); }\n",
}
BROKEN = {"src/needs_pch.cpp", "tests/gtest_first_test.cpp"}


def fixture(folder, compiler):
    """A build folder whose compile commands compile each file with the
    precompiled header, as CMake's do."""
    pch = os.path.join(folder, "CMakeFiles", "x.dir", "cmake_pch.hxx")
    os.makedirs(os.path.dirname(pch))
    with open(pch, "w") as f:
        f.write(PCH)
    entries = []
    for name, text in FILES.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        command = "%s -std=c++20 -Winvalid-pch -include %s -o %s.o -c %s" % (compiler, pch, path, path)
        entries.append({"directory": folder, "file": path, "command": command})
    with open(os.path.join(folder, "compile_commands.json"), "w") as f:
        json.dump(entries, f)


def check(compiler):
    failures = []
    folder = tempfile.mkdtemp(prefix="compile-alone-test-")
    try:
        fixture(folder, compiler)
        done = subprocess.run([sys.executable, SCRIPT, "-j", "2", folder, r"/(src|tests)/"], capture_output=True,
                              text=True, timeout=300)
        output = done.stdout + done.stderr
        named = {line.split("does not compile alone: ", 1)[1][len(folder) + 1:]
                 for line in output.splitlines() if "does not compile alone: " in line}
        summary = "compile-alone: %d files compiled alone in %s, %d failed" % (len(FILES), folder, len(BROKEN))
        if done.returncode != 1 or named != BROKEN or summary not in output:
            failures.append("%s: status %d, named %r, not %r with %r:\n%s" % (
                compiler, done.returncode, sorted(named), sorted(BROKEN), summary, output[-3000:]))
        # The file that compiles alone passes alone.
        done = subprocess.run([sys.executable, SCRIPT, folder, r"/whole\.cpp$"], capture_output=True, text=True,
                              timeout=300)
        if done.returncode != 0 or "1 files compiled alone" not in done.stdout:
            failures.append("%s: the whole file alone: status %d:\n%s" % (compiler, done.returncode,
                                                                       (done.stdout + done.stderr)[-3000:]))
    finally:
        shutil.rmtree(folder)
    return failures


def main(argv):
    compilers = []
    for name in argv[1:] + ["g++", "clang++"]:
        found = shutil.which(name)
        if found and os.path.realpath(found) not in {os.path.realpath(c) for c in compilers}:
            compilers.append(found)
    if not compilers:
        sys.exit("compile_alone_test: no compiler")
    failures = [failure for compiler in compilers for failure in check(compiler)]
    for failure in failures:
        print("FAILED: " + failure)
    print("compile_alone_test: %s, %d failures" % (", ".join(compilers), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
