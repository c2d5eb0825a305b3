#!/usr/bin/env python3
"""The tests that skipped themselves, from the results the test runs left:
GoogleTest's XML files (PROGRAM.xml or PROGRAM.shardN.xml, in a folder)
and ctest's JUnit files (--output-junit), where a test that exited with
its skip code, and a line "NAME: skipped (WHY)" of a test's output (the
client tables' rows), are skips.

    test-skips.py sanitized FOLDER
        One line a program: its name and a --gtest_filter of its tests that
        skipped themselves under the sanitizers, to run again elsewhere.
    test-skips.py everywhere RESULTS...
        Each RESULTS (a folder or a file) one configuration's; fails, naming
        each test that skipped in every configuration that ran it: a check
        that skips wherever it runs cannot fail.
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


def ctest_cases(path):
    """(test, skip message or None) of a ctest JUnit file: each test, and
    each row a test's output says it skipped."""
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
        for row, why in ROW_SKIP.findall(output):
            yield f"{name}: {row}", why


def results(path):
    """(test, skip message or None) of the files of one configuration."""
    # A folder no test program wrote into holds no results.
    files = sorted(os.path.join(path, f) for f in os.listdir(path)) if os.path.isdir(path) else \
        [path] if os.path.exists(path) else []
    for file in files:
        if not file.endswith(".xml"):
            continue
        root = ET.parse(file).getroot()
        yield from (gtest_cases(file) if root.tag == "testsuites" else ctest_cases(file))


def sanitized(folder):
    skipped = collections.defaultdict(set)
    for test, why in results(folder):
        if why is not None and "sanitiz" in why.lower():
            program, name = test.split(" ", 1)
            skipped[program].add(name)
    for program in sorted(skipped):
        print(program, ":".join(sorted(skipped[program])))


def everywhere(configurations):
    runs = []  # each configuration's tests that ran, and those that skipped
    for configuration in configurations:
        if not os.path.exists(configuration) and configuration.endswith(".xml"):
            sys.exit(f"test-skips: no results at {configuration}")
        cases = list(results(configuration))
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
