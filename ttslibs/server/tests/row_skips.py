"""A table's row that cannot run here says why: the line "ROW: skipped
(WHY)" on the standard output, and the same line in the file that
TTS_ROW_SKIPS names (ctest gives each table its own in the build's
row-skips folder), which scripts/test-skips.py reads: ctest keeps only the
first KiB of a passing test's output, and a row skipped wherever it runs
must fail the test run.

The file is opened on import, emptied of an earlier run's rows: a table
that seals the machine (speak_outputs_test.py) imports this before, so
that its rows reach the build's file, not the sealed copy of it.
"""
import os

_PATH = os.environ.get("TTS_ROW_SKIPS")
if _PATH:
    os.makedirs(os.path.dirname(_PATH), exist_ok=True)
_FILE = open(_PATH, "w", encoding="utf-8") if _PATH else None


def skipped(row, why):
    """Says that row skipped, and why."""
    line = "%s: skipped (%s)" % (row, why)
    print(line, flush=True)
    if _FILE:
        _FILE.write(line + "\n")
        _FILE.flush()
