#!/usr/bin/env python3
"""Words newer than the lexicon (names, brands, coinages) said by the English
kit, espeak-ng and flite's kal16 in the same run, scored against the
pronunciations in words.tsv (CMU phones, written for this bench).

    python3 bench/oov/run.py [--build build/release] [--show]

Ours: the kit of the build folder through engdata_pronounce_words (the
morphological pronouncer, else the letter rules: what the engine says for a
word no dictionary holds). espeak-ng: its en-us IPA mapped to CMU phones.
flite: the segments of `flite -voice kal16 -ps`. Scored without stress; the
schwa "ax" counts as "ah". Prints the phoneme error rate (edit distance over
reference phones) and the words exactly right for each.
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

OURS = {'^': 'ah', 'a': 'ae', 'o': 'aa', '>': 'ao', 'W': 'aw', 'I': 'ay', 'e': 'eh', 'R': 'er', 'A': 'ey',
        'i': 'ih', 'E': 'iy', 'O': 'ow', 'Y': 'oy', 'u': 'uh', 'U': 'uw', 'C': 'ch', 'D': 'dh', 'J': 'jh',
        'N': 'ng', 'S': 'sh', 'T': 'th', 'Z': 'zh', 'h': 'hh'}
IPA = [('aɪ', 'ay'), ('aʊ', 'aw'), ('eɪ', 'ey'), ('oʊ', 'ow'), ('ɔɪ', 'oy'), ('tʃ', 'ch'), ('dʒ', 'jh'),
       ('ɑːɹ', 'aa r'), ('ɔːɹ', 'ao r'), ('ɪɹ', 'ih r'), ('ɛɹ', 'eh r'), ('ʊɹ', 'uh r'), ('ɜː', 'er'),
       ('ɚ', 'er'), ('ɑː', 'aa'), ('ɔː', 'ao'), ('uː', 'uw'), ('iː', 'iy'), ('ɑ', 'aa'), ('ɔ', 'ao'),
       ('æ', 'ae'), ('ɛ', 'eh'), ('ɪ', 'ih'), ('ᵻ', 'ih'), ('i', 'iy'), ('ʊ', 'uh'), ('u', 'uw'),
       ('ʌ', 'ah'), ('ə', 'ah'), ('ɐ', 'ah'), ('e', 'eh'), ('o', 'ow'), ('a', 'aa'), ('ŋ', 'ng'),
       ('ʃ', 'sh'), ('ʒ', 'zh'), ('θ', 'th'), ('ð', 'dh'), ('ɹ', 'r'), ('ɾ', 't'), ('ɡ', 'g'),
       ('j', 'y'), ('h', 'hh'), ('l̩', 'ah l'), ('n̩', 'ah n'), ('ʔ', 't'),
       ('b', 'b'), ('d', 'd'), ('f', 'f'), ('g', 'g'), ('k', 'k'), ('l', 'l'), ('m', 'm'), ('n', 'n'),
       ('p', 'p'), ('r', 'r'), ('s', 's'), ('t', 't'), ('v', 'v'), ('w', 'w'), ('z', 'z'), ('x', 'k')]


def plain(phones):
    out = []
    for p in phones:
        p = p.lower().rstrip('012')
        out.append('ah' if p == 'ax' else p)
    return out


def ipa_to_cmu(text):
    out = []
    for token in text.split():
        token = token.replace('ˈ', '').replace('ˌ', '').replace('ː', 'ː')
        while token:
            for ipa, cmu in IPA:
                if token.startswith(ipa):
                    out += cmu.split()
                    token = token[len(ipa):]
                    break
            else:
                token = token[1:]
    return out


def distance(a, b):
    row = list(range(len(b) + 1))
    for i, x in enumerate(a, 1):
        prev, row[0] = row[0], i
        for j, y in enumerate(b, 1):
            prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (x != y))
    return row[-1]


def ours(build, words):
    tool = os.path.join(build, 'tools/engdata/engdata_pronounce_words')
    kit = os.path.join(build, 'data/languages/engusg')
    out = subprocess.run([tool, kit], input='\n'.join(words) + '\n', capture_output=True, text=True,
                         check=True).stdout
    said = {}
    for line in out.splitlines():
        word, phonemes = line.split('\t')[:2]
        said[word] = [OURS.get(c, c) for c in phonemes]
    return [said.get(w, []) for w in words]


def espeak(words):
    return [ipa_to_cmu(subprocess.run(['espeak-ng', '-q', '--ipa', '--sep= ', '-v', 'en-us', w],
                                      capture_output=True, text=True).stdout) for w in words]


def flite(words):
    said = []
    for w in words:
        out = subprocess.run(['flite', '-voice', 'kal16', '-t', w, '-ps', '-o', '/dev/null'],
                             capture_output=True, text=True).stdout
        said.append([p for p in out.split() if p != 'pau'])
    return said


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', default=os.path.join(ROOT, 'build/release'))
    parser.add_argument('--show', action='store_true', help='every word each engine gets wrong')
    args = parser.parse_args()
    entries = [line.rstrip('\n').split('\t') for line in open(os.path.join(HERE, 'words.tsv'))]
    words = [e[0] for e in entries]
    refs = [plain(e[1].split()) for e in entries]
    total = sum(len(r) for r in refs)
    for name, run in (('ours', lambda: ours(args.build, words)), ('espeak-ng', lambda: espeak(words)),
                      ('flite kal16', lambda: flite(words))):
        said = [plain(s) for s in run()]
        errors = sum(distance(s, r) for s, r in zip(said, refs))
        right = sum(s == r for s, r in zip(said, refs))
        print(f'{name:12s} phoneme error rate {errors / total:.3f}, {right} of {len(words)} words right')
        if args.show:
            for w, s, r in zip(words, said, refs):
                if s != r:
                    print(f'    {w}: {" ".join(s)}  (not {" ".join(r)})')


if __name__ == '__main__':
    sys.exit(main())
