#!/usr/bin/env python3
"""test_skips_test.py: scripts/test-skips.py over fixture result folders
that ctest itself writes (a CTestTestfile.cmake of three tests, run with
--output-junit): a passing table whose output passes the KiB ctest keeps
and whose rows are in its row-skips file, a failing one, and a test that
exits with its skip code; beside them a GoogleTest program's XML as
GoogleTest writes it (a skip is a <skipped> child of its case) with a
skipped case, a passing one and a failing one. test-skips must find
exactly the skips, and none once a second configuration ran them all;
its sanitized command must name the one GoogleTest case skipped under the
sanitizers.
"""
import os
import shutil
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "test-skips.py")
# Each test's program: (its Python, what it ends with).
TESTS = {
    # Rows after more than a KiB of output: ctest's file keeps neither.
    "table_pass": "print('x' * 3000); print('row a: skipped (no ext4)'); "
                  "open(ROWS + '/table_pass', 'w').write('row a: skipped (no ext4)\\nrow b: skipped (not root)\\n')",
    "table_fail": "print('row c: skipped (no chattr)'); "
                  "open(ROWS + '/table_fail', 'w').write('row d: skipped (no ACLs)\\n'); raise SystemExit(1)",
    "skipper": "print('nothing to test here'); raise SystemExit(77)",
}
SKIPS = {"ctest table_pass: row a", "ctest table_pass: row b", "ctest table_fail: row c", "ctest table_fail: row d",
         "ctest skipper", "demo_tests Suite.Skips"}
# A GoogleTest program's results as GoogleTest writes them (GTEST_OUTPUT=
# xml) for TEST(Suite, Passes) {}, TEST(Suite, Skips) { GTEST_SKIP() <<
# "..."; } and TEST(Suite, Fails) { FAIL() << "broken"; }; the case's
# result attribute is left out, so that only the child element tells.
GTEST_CASE = '<testcase name="%s" file="t.cpp" line="%d" status="run" time="0" classname="Suite"%s\n'
GTEST_XML = """<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="3" failures="1" disabled="0" errors="0" time="0" name="AllTests">
  <testsuite name="Suite" tests="3" failures="1" disabled="0" skipped="%(skipped)d" errors="0" time="0">
    %(cases)s  </testsuite>
</testsuites>
"""
GTEST_SKIPPED = ('><skipped message="t.cpp:3&#x0A;not under the sanitizers"><![CDATA[t.cpp:3\n'
                 'not under the sanitizers]]></skipped></testcase>')
GTEST_FAILED = ('><failure message="t.cpp:4&#x0A;Failed&#x0A;broken" type=""><![CDATA[t.cpp:4\nFailed\n'
                'broken]]></failure></testcase>')


def gtest_results(folder, skipping):
    """A GoogleTest shard's XML file in folder's gtest-results."""
    os.makedirs(os.path.join(folder, "gtest-results"))
    cases = (GTEST_CASE % ("Passes", 2, " />") + GTEST_CASE % ("Skips", 3, GTEST_SKIPPED if skipping else " />") +
             GTEST_CASE % ("Fails", 4, GTEST_FAILED))
    with open(os.path.join(folder, "gtest-results", "demo_tests.shard0.xml"), "w") as f:
        f.write(GTEST_XML % {"skipped": int(skipping), "cases": cases})


def configuration(folder, skipping):
    """A build folder with ctest's results of TESTS (with no skip when not
    skipping) and the tables' row-skips files."""
    rows = os.path.join(folder, "row-skips")
    os.makedirs(rows)
    with open(os.path.join(folder, "CTestTestfile.cmake"), "w") as f:
        for name, program in TESTS.items():
            program = "ROWS = %r\n" % rows + (program if skipping else "print('ran')")
            f.write("add_test(%s \"%s\" \"-c\" \"%s\")\n" % (name, sys.executable,
                                                          program.replace("\\", "\\\\").replace('"', '\\"')))
            f.write("set_tests_properties(%s PROPERTIES SKIP_RETURN_CODE 77)\n" % name)
    subprocess.run(["ctest", "--test-dir", folder, "--output-junit", os.path.join(folder, "ctest-results.xml")],
                   capture_output=True, timeout=120)
    gtest_results(folder, skipping)


def run(*folders, command="everywhere"):
    done = subprocess.run([sys.executable, SCRIPT, command] + list(folders), capture_output=True, text=True,
                          timeout=120)
    return done.returncode, done.stdout + done.stderr


def main():
    failures = []
    top = tempfile.mkdtemp(prefix="test-skips-test-")
    try:
        skipping, running = os.path.join(top, "skipping"), os.path.join(top, "running")
        configuration(skipping, True)
        configuration(running, False)
        status, output = run(skipping)
        found = {line.split(": ", 1)[1].rsplit(": ", 1)[0] for line in output.splitlines()
                 if line.startswith("skipped wherever it ran: ")}
        if status == 0 or found != SKIPS:
            failures.append("one configuration: status %d, found %r, not %r:\n%s" % (status, sorted(found),
                                                                                      sorted(SKIPS), output))
        status, output = run(skipping, running)
        if status != 0 or "%d tests skipped somewhere, each ran elsewhere" % len(SKIPS) not in output:
            failures.append("each skip ran elsewhere: status %d:\n%s" % (status, output))
        for folder, expected in ((skipping, "demo_tests Suite.Skips\n"), (running, "")):
            status, output = run(os.path.join(folder, "gtest-results"), command="sanitized")
            if status != 0 or output != expected:
                failures.append("sanitized %s: status %d, %r, not %r" % (folder, status, output, expected))
    finally:
        shutil.rmtree(top)
    for failure in failures:
        print("FAILED: " + failure)
    print("test_skips_test: %d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
