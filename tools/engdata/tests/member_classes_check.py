#!/usr/bin/env python3
"""Lists the classes of the English pattern rules that a rule reads
("class=NAME", "topic=NAME" for "topic_NAME") and that no member table of
the rule alternatives tests checks; fails when there is one. The member
tables (rule_members_fixture.h) note each class they check in the file
ENGDATA_MEMBER_CLASSES_OUT names, and each table holds exactly its class's
members, so a class listed nowhere here has a member row for every member.

  member_classes_check.py ENGDATA_TESTS RULES"""

import os
import re
import subprocess
import sys
import tempfile

# Classes left without member rows, and why: a new class a rule reads is
# not let in here unnoticed, and one of these given rows fails until taken off.
LEFT = {
    'not_a_name': 'no frame found in which a member alone changes a name\'s number',
    'shorthand_word': 'the gate of the shorthand rules: each member needs a row of its own rule',
}
SUITES = 'RuleAlternativesTest.*:RuleAlternativeMembersTest.*:RuleAlternativeClassesTest.*'


def classes_read(path):
    """The classes the rules' node statements read, in source order."""
    with open(path, encoding='latin-1') as f:
        text = f.read()
    defined = re.findall(r'^(?:case)?class (\w+):', text, re.M)
    read = set(re.findall(r'\bclass=(\w+)', text)) | {'topic_' + t for t in re.findall(r'\btopic=(\w+)', text)}
    return [name for name in defined if name in read]


def main():
    tests, rules = sys.argv[1:3]
    with tempfile.NamedTemporaryFile('r', suffix='.txt') as noted:
        env = dict(os.environ, ENGDATA_MEMBER_CLASSES_OUT=noted.name)
        done = subprocess.run([tests, '--gtest_filter=' + SUITES, '--gtest_brief=1'], env=env,
                              capture_output=True, encoding='latin-1', timeout=600)
        if done.returncode != 0:
            sys.exit('the member tables fail:\n' + done.stdout[-3000:])
        checked = set(noted.read().split())
    read = classes_read(rules)
    missing = [name for name in read if name not in checked and name not in LEFT]
    for name in missing:
        print('no member rows:', name)
    given = [name for name in LEFT if name in checked]
    for name in given:
        print('has member rows now, take it off LEFT:', name)
    for name, why in LEFT.items():
        print('left: %s (%s)' % (name, why))
    print('%d classes read by the rules, %d checked, %d left' % (len(read), len(read) - len(missing) - len(LEFT), len(LEFT)))
    sys.exit(1 if missing or given else 0)


if __name__ == '__main__':
    main()
