#!/usr/bin/env python3
"""The tests that skipped themselves, from the results the test runs left
in a build folder: GoogleTest's XML files (PROGRAM.xml or
PROGRAM.shardN.xml, in its gtest-results) and ctest's JUnit file
(--output-junit BUILD/ctest-results.xml), where a test that exited with
its skip code is a skip, and so is each line "ROW: skipped (WHY)" that a
test ran by ctest printed (the client tables' rows) or wrote to the file
of its name in the build's row-skips folder (ctest's JUnit file keeps only
the first KiB of a passing test's output).

    test-skips.py sanitized FOLDER
        One line a program: its name and a --gtest_filter of its tests that
        skipped themselves under the sanitizers (GoogleTest's files in
        FOLDER), to run again elsewhere.
    test-skips.py everywhere BUILD...
        Each BUILD one configuration's build folder; fails, naming each
        test that skipped in every configuration that ran it: a check that
        skips wherever it runs cannot fail.
"""
import collections
import os
import re
import sys
import xml.etree.ElementTree as ET

ROW_SKIP = re.compile(r"^(\S.*): skipped \((.*)\)$", re.M)


def gtest_cases(path):
    """(test, skip message or None) of a GoogleTest XML file."""
    program = re.sub(r"(\.shard\d+)?\.xml$", "", os.path.basename(path))
    for case in ET.parse(path).iter("testcase"):
        name = f"{program} {case.get('classname')}.{case.get('name')}"
        skip = case.find("skipped")
        if case.get("result") == "suppressed":
            yield name, "disabled"
        elif skip is not None and case.find("failure") is None:
            yield name, " ".join((skip.get("message") or skip.text or "skipped").split())
        else:
            yield name, None


def ctest_cases(path, rows):
    """(test, skip message or None) of a ctest JUnit file: each test, and
    each row its output, or its file in the folder rows, says it skipped."""
    for case in ET.parse(path).iter("testcase"):
        name = f"ctest {case.get('name')}"
        skip = case.find("skipped")
        if skip is not None:
            yield name, skip.get("message") or "skipped"
            continue
        yield name, None
        output = case.findtext("system-out") or ""
        if "[==========]" in output:
            continue  # a GoogleTest program: its XML says which skipped
        row_file = os.path.join(rows, case.get("name"))
        if os.path.exists(row_file):
            with open(row_file, encoding="utf-8", errors="replace") as f:
                output += "\n" + f.read()
        for row, why in dict(ROW_SKIP.findall(output)).items():
            yield f"{name}: {row}", why


def gtest_results(folder):
    """(test, skip message or None) of the GoogleTest files in folder."""
    # A folder no test program wrote into holds no results.
    files = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    for file in files:
        if file.endswith(".xml"):
            yield from gtest_cases(os.path.join(folder, file))


def results(build):
    """(test, skip message or None) of one configuration's build folder."""
    yield from gtest_results(os.path.join(build, "gtest-results"))
    junit, rows = os.path.join(build, "ctest-results.xml"), os.path.join(build, "row-skips")
    if os.path.exists(junit):
        yield from ctest_cases(junit, rows)
    elif os.path.isdir(rows):
        # Which of the tables ran, and passed, only ctest's file says.
        sys.exit(f"test-skips: rows skipped in {build}, but no {junit}")


def sanitized(folder):
    skipped = collections.defaultdict(set)
    for test, why in gtest_results(folder):
        if why is not None and "sanitiz" in why.lower():
            program, name = test.split(" ", 1)
            skipped[program].add(name)
    for program in sorted(skipped):
        print(program, ":".join(sorted(skipped[program])))


def everywhere(configurations):
    runs = []  # each configuration's tests that ran, and those that skipped
    for configuration in configurations:
        cases = list(results(configuration))
        if not cases:
            sys.exit(f"test-skips: no results in {configuration}")
        runs.append(({t for t, why in cases if why is None}, {t: why for t, why in cases if why is not None}))

    def ran_in(test, ran, skipped):
        # A row that said nothing ran wherever its test ran.
        return test in ran or (": " in test and test.split(": ", 1)[0] in ran and test not in skipped)

    skips = {}
    for _, skipped in runs:
        for test, why in skipped.items():
            skips.setdefault(test, why)
    never = sorted(t for t in skips if not any(ran_in(t, ran, skipped) for ran, skipped in runs))
    for test in never:
        print(f"skipped wherever it ran: {test}: {skips[test]}")
    if never:
        sys.exit(f"test-skips: {len(never)} tests skipped in every configuration that ran them")
    print(f"test-skips: {len(skips)} tests skipped somewhere, each ran elsewhere")


def main(argv):
    if len(argv) == 3 and argv[1] == "sanitized":
        sanitized(argv[2])
    elif len(argv) >= 3 and argv[1] == "everywhere":
        everywhere(argv[2:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
