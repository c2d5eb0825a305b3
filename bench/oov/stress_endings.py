#!/usr/bin/env python3
"""Writes tools/engdata/data/stress_endings.tsv: word endings (2 to 5 letters)
after which the lexicon, for words of a given number of vowels, puts its first
stress on one vowel in at least 90 % of 25 words or more, counting only
words with one stressed vowel; a longer ending whose words split is listed
with 0, so that the shorter one does not apply to it. The engine's
letter rules give such a word that stress. Words of the held-out tenths 7, 8
and 9 are left out of the counts, so that the figures measured on them stay
honest.

    python3 bench/oov/stress_endings.py [--build build/release] > tools/engdata/data/stress_endings.tsv
"""

import argparse
import collections
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
LEXICON = '/usr/share/festival/dicts/cmu/cmudict-0.4.out'
ENTRY = re.compile(r'\("([a-z]+)" \S+ \((.*)\)\)\s*$')
SYLLABLE = re.compile(r'\(\(([^()]*)\) (\d)\)')
HELD_OUT = (7, 8, 9)
LEAST_WORDS = 25
LEAST_SHARE = 0.9


def held_out_words(build):
    tool = os.path.join(build, 'tools/engdata/engdata_pronounce_words')
    kit = os.path.join(build, 'data/languages/engusg')
    words = set()
    for tenth in HELD_OUT:
        out = subprocess.run([tool, kit, '-l', LEXICON, str(tenth)], stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, check=True).stdout
        words.update(line.split('\t', 1)[0] for line in out.splitlines() if line)
    return words


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--build', default=os.path.join(ROOT, 'build/release'))
    args = parser.parse_args()
    held = held_out_words(args.build)
    counts = collections.defaultdict(collections.Counter)
    with open(LEXICON, encoding='latin-1') as lexicon:
        for line in lexicon:
            entry = ENTRY.match(line)
            if not entry or entry.group(1) in held:
                continue
            word = entry.group(1)
            stresses = ''.join(s[1] for s in SYLLABLE.findall(entry.group(2)))
            # Primary and secondary stress are both "1" here: a word with two
            # says nothing about which is the main one (granulation).
            if len(stresses) < 2 or stresses.count('1') != 1:
                continue
            first = stresses.index('1') - len(stresses)
            for size in (2, 3, 4, 5):
                if len(word) > size + 1:
                    counts[(word[-size:], len(stresses))][first] += 1
    print('# Word endings after which the lexicon\'s words of one stressed vowel stress')
    print('# one vowel, for words of that many vowels: "ending TAB vowels TAB stressed (-1 the last')
    print('# vowel; 0 where the words split, for the rules\' own stress) TAB words so')
    print('# stressed TAB words". Written by bench/oov/stress_endings.py')
    print('# from the lexicon without its held-out tenths 7 to 9 (at least %d words, %d %%);'
          % (LEAST_WORDS, LEAST_SHARE * 100))
    print('# the build compiles it into the letter rules\' stress repair (ttslibs/engfe')
    print('# letter_vowels.cpp).')
    rows = {}
    for (ending, vowels), where in counts.items():
        words = sum(where.values())
        stressed, so = where.most_common(1)[0]
        if words >= LEAST_WORDS:
            rows[(ending, vowels)] = (stressed if so >= LEAST_SHARE * words else 0, so, words)
    # A longer ending whose words split keeps a shorter one from applying
    # (career is not stressed as "-er" words are): it stays as a row of its
    # own with 0, where a shorter ending of it has a stress.
    def shorter_stressed(ending, vowels):
        return any(rows.get((ending[-size:], vowels), (0,))[0] for size in range(2, len(ending)))
    for (ending, vowels), (stressed, so, words) in sorted(rows.items()):
        if stressed or shorter_stressed(ending, vowels):
            print('%s\t%d\t%d\t%d\t%d' % (ending, vowels, stressed, so, words))
    return 0


if __name__ == '__main__':
    sys.exit(main())
