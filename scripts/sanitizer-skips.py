#!/usr/bin/env python3
"""Lists the tests that skipped themselves under the sanitizers, from the
XML results the test programs' shards leave in DIR (PROGRAM.shardN.xml):
one line a program, its name and a --gtest_filter of those tests.

    sanitizer-skips.py DIR
"""
import collections
import os
import re
import sys
import xml.etree.ElementTree as ET


def main(folder):
    skipped = collections.defaultdict(set)
    for entry in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if not entry.endswith(".xml"):
            continue
        program = re.sub(r"\.shard\d+\.xml$", "", entry)
        for case in ET.parse(os.path.join(folder, entry)).iter("testcase"):
            skip = case.find("skipped")
            if skip is not None and "sanitiz" in (skip.get("message", "") + (skip.text or "")).lower():
                skipped[program].add(f"{case.get('classname')}.{case.get('name')}")
    for program in sorted(skipped):
        print(program, ":".join(sorted(skipped[program])))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
