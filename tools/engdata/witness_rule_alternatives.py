#!/usr/bin/env python3
"""Takes each alternative of the English pattern rules out in turn and runs
the rule reading tests with the changed source: a removal no test notices is
an alternative with no example. A node alternative is made to match nothing
(the node stays, so the source still compiles); with --classes each member
of a class is dropped instead.

  witness_rule_alternatives.py --tests build/rel/tools/engdata/engdata_tests
      [--rules tools/engdata/data/engusg.rules] [--block TEXT ...] [--classes]
      [--jobs 4] [--rows FILE] [--filter GTEST_FILTER]

Prints each removal no test caught and the count caught; --rows writes, for
each caught one, the failing checks' texts and expected words as the tests
printed them (a start for an example row). Each run is capped in memory and
time."""

import argparse
import concurrent.futures
import os
import re
import resource
import subprocess
import sys
import tempfile

# The suites that read through the rule reading fixture; the test that
# takes alternatives out itself is left out.
SUITES = ('*Readings*:RuleAlternative*:ShortFormsAndTextEnds*:PatternRulesCompilerTest.*'
          ':-RuleAlternativeExamplesTest.EachExampleNeedsItsAlternative')
MEMORY_CAP = 2 << 30
SECONDS_CAP = 120


def statements(lines):
    """[text, block, first line, line count] of each statement, as the tests' listing reads them."""
    found, block = [], ''
    for number, line in enumerate(lines):
        if line.startswith(' ') and found:
            found[-1][0] += line[len(line) - len(line.lstrip(' ')) - 1:]
            found[-1][3] += 1
        else:
            found.append([line, block, number, 1])
        if line.startswith('# ---'):
            block = line
    return found


def removals(lines, blocks, classes):
    """(what was taken out, the source without it) for each alternative or class member."""
    for text, block, first, count in statements(lines):
        if blocks and not any(b in block for b in blocks):
            continue
        rest = lines[:first], lines[first + count:]
        if not classes and text.startswith('node '):
            name = text[5:text.index(':')]
            yield text[5:], rest[0] + ['node %s: ["never-matched-word"]' % name] + rest[1]
        elif classes and re.match(r'(case)?class \w+:', text):
            head, members = text.split(':', 1)
            words = members.split()
            for i, word in enumerate(words):
                kept = words[:i] + words[i + 1:]
                if kept:
                    yield '%s: %s' % (head, word), rest[0] + ['%s: %s' % (head, ' '.join(kept))] + rest[1]


def capped():
    resource.setrlimit(resource.RLIMIT_AS, (MEMORY_CAP, MEMORY_CAP))


def run(tests, source, suites=SUITES):
    with tempfile.NamedTemporaryFile('w', encoding='latin-1', suffix='.rules', delete=False) as f:
        f.write('\n'.join(source) + '\n')
    try:
        env = dict(os.environ, ENGDATA_RULES_UNDER_TEST=f.name)
        try:
            done = subprocess.run([tests, '--gtest_filter=' + suites, '--gtest_brief=1'], env=env,
                                  capture_output=True, encoding='latin-1', timeout=SECONDS_CAP,
                                  preexec_fn=capped)
        except subprocess.TimeoutExpired:
            return False, 'timed out after %d s' % SECONDS_CAP
        return done.returncode != 0, done.stdout
    finally:
        os.unlink(f.name)


def failing_checks(output):
    """Each failed equality's expected value and the message after it."""
    checks = []
    for failure in output.split(': Failure\n')[1:]:
        values = re.findall(r'^\s+Which is: (.*)$|^  (".*")$', failure, re.M)
        message = failure.split('\n')
        tail = [line for line in message if line and not line.startswith(' ') and not line.startswith('[')
                and not line.startswith('Expected') and 'Failure' not in line]
        if len(values) >= 2:
            checks.append((''.join(values[1]), tail[0] if tail else ''))
    return checks


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--tests', required=True)
    parser.add_argument('--rules', default=os.path.join(os.path.dirname(__file__), 'data', 'engusg.rules'))
    parser.add_argument('--block', action='append', default=[])
    parser.add_argument('--classes', action='store_true')
    parser.add_argument('--jobs', type=int, default=4)
    parser.add_argument('--rows')
    parser.add_argument('--filter', default=SUITES, help='the tests run, as --gtest_filter takes them')
    args = parser.parse_args()
    with open(args.rules, encoding='latin-1') as f:
        lines = f.read().split('\n')
    if lines and lines[-1] == '':
        lines.pop()
    lines = [line.rstrip('\r') for line in lines]
    failed, output = run(args.tests, lines, args.filter)
    if failed:
        sys.exit('the tests fail with the rules as they are:\n' + output[-3000:])
    todo = list(removals(lines, args.block, args.classes))
    caught, rows = 0, []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for (taken, _), (failed, output) in zip(todo, pool.map(lambda r: run(args.tests, r[1], args.filter), todo)):
            if failed:
                caught += 1
                rows.extend('%s\t%s\t%s' % (taken, message, expected) for expected, message in failing_checks(output))
            else:
                print('not caught:', taken, flush=True)
    print('%d of %d removals caught' % (caught, len(todo)))
    if args.rows:
        with open(args.rows, 'w', encoding='latin-1') as f:
            f.write(''.join(row + '\n' for row in rows))


if __name__ == '__main__':
    main()
