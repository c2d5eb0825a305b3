#!/usr/bin/env python3
"""Words newer than the lexicon (names, brands, coinages) said by the English
kit, espeak-ng and flite's kal16 in the same run, scored against the
pronunciations in words.tsv (CMU phones, written for this bench).

    python3 bench/oov/run.py [--build build/release] [--kit DIR] [--show] [--kinds] [--versus] [--words FILE]

Ours: the kit the build folder ships (or --kit's) through
engdata_pronounce_words (the morphological pronouncer, else the letter
rules: what the engine says for a word no dictionary holds). espeak-ng: its en-us IPA mapped to CMU phones.
flite: the segments of `flite -voice kal16 -ps`. Scored without stress; the
schwa "ax" counts as "ah". Prints the phoneme error rate (edit distance over
reference phones) and the words exactly right for each; for ours and
espeak-ng also the words right with the primary stress on the reference's
first "1" vowel (flite's segments carry no stress).
"""
import argparse
import os
import re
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


VOWELS = {'aa', 'ae', 'ah', 'ao', 'aw', 'ay', 'eh', 'er', 'ey', 'ih', 'iy', 'ow', 'oy', 'uh', 'uw'}


def ipa_to_cmu(text):
    """The CMU phones, and the number of the vowel after the first primary
    stress mark (None without one)."""
    out, stressed, pending = [], None, False
    for token in text.split():
        pending = pending or ('ˈ' in token and stressed is None)
        token = token.replace('ˈ', '').replace('ˌ', '').replace('ː', 'ː')
        while token:
            for ipa, cmu in IPA:
                if token.startswith(ipa):
                    for phone in cmu.split():
                        if pending and phone in VOWELS:
                            stressed, pending = sum(p in VOWELS for p in out), False
                        out.append(phone)
                    token = token[len(ipa):]
                    break
            else:
                token = token[1:]
    return out, stressed


def primary(phones):
    """The number of the first vowel with primary stress ("1"), or None."""
    vowels = [p for p in phones if p.lower().rstrip('012') in VOWELS | {'ax'}]
    return next((i for i, p in enumerate(vowels) if p.endswith('1')), None)


def distance(a, b):
    row = list(range(len(b) + 1))
    for i, x in enumerate(a, 1):
        prev, row[0] = row[0], i
        for j, y in enumerate(b, 1):
            prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (x != y))
    return row[-1]


def error_kinds(said, ref, raw):
    """The kinds of the edits that make said into ref (raw: ref with its stress digits)."""
    table = [[i + j if i * j == 0 else 0 for j in range(len(ref) + 1)] for i in range(len(said) + 1)]
    for i in range(1, len(said) + 1):
        for j in range(1, len(ref) + 1):
            table[i][j] = min(table[i - 1][j] + 1, table[i][j - 1] + 1,
                              table[i - 1][j - 1] + (said[i - 1] != ref[j - 1]))
    kinds, i, j = [], len(said), len(ref)
    while i > 0 or j > 0:
        if i > 0 and j > 0 and table[i][j] == table[i - 1][j - 1] + (said[i - 1] != ref[j - 1]):
            if said[i - 1] != ref[j - 1]:
                if said[i - 1] in VOWELS and ref[j - 1] in VOWELS:
                    kinds.append('stressed vowel' if raw[j - 1][-1] in '12' else 'unstressed vowel')
                else:
                    kinds.append('consonant')
            i, j = i - 1, j - 1
        elif i > 0 and table[i][j] == table[i - 1][j] + 1:
            kinds.append('phone added')
            i -= 1
        else:
            kinds.append('phone left out')
            j -= 1
    return kinds


def ours(build, words, kit=None):
    tool = os.path.join(build, 'tools/engdata/engdata_pronounce_words')
    kit = kit or os.path.join(build, 'data/languages/engusg')
    out = subprocess.run([tool, kit], input='\n'.join(words) + '\n', capture_output=True, text=True,
                         check=True).stdout
    said = {}
    for line in out.splitlines():
        word, phonemes, marked = line.split('\t')[:3]
        phones = [OURS.get(c, c) for c in phonemes]
        mark = marked.find("'")
        stressed = None if mark < 0 else sum(OURS.get(c, c) in VOWELS for c in marked[:mark])
        said[word] = (phones, stressed)
    return [said.get(w, ([], None)) for w in words]


SYMBOLS = "&^ao>WIeRAiEOYuUCDJNSTZhbdfgklmnprstvwyz@"


def ours_in_text(build, words, kit, capital):
    """Each word alone as a text, as a user types it (capitalised with
    --text capital): the front end tags it and may take it for a name."""
    tool = os.path.join(build, 'tools/engdata/engdata_read_aloud')
    kit = kit or os.path.join(build, 'data/languages/engusg')
    lines = [w[:1].upper() + w[1:] if capital else w for w in words]
    # UTF-8 in, as a user's text reaches the server; the words come back in 8-bit text.
    out = subprocess.run([tool, kit, '-u'], input=('\n'.join(lines) + '\n').encode('utf-8'), capture_output=True,
                         check=True).stdout.decode('latin-1').splitlines()
    said = []
    for line in out:
        spoken = ''.join(line.split('/')[1::2])
        phones, stressed, pending = [], None, False
        for c in spoken.replace('@', 'o').replace('&', '^'):
            if c == '"' and stressed is None:
                pending = True
            elif c in SYMBOLS:
                phone = OURS.get(c, c)
                if pending and phone in VOWELS:
                    stressed, pending = sum(p in VOWELS for p in phones), False
                phones.append(phone)
        said.append((phones, stressed))
    return said + [([], None)] * (len(words) - len(said))


def ours_bare_or_typed(build, words, kit):
    """The bare word where it is one in lower-case letters; a word with
    capitals, digits, marks or accents goes through the whole front end as
    written, since the bare-word tool takes only lower-case letters."""
    bare = [w for w in words if re.fullmatch('[a-z]+', w)]
    typed = [w for w in words if not re.fullmatch('[a-z]+', w)]
    said = dict(zip(bare, ours(build, bare, kit))) if bare else {}
    if typed:
        said.update(zip(typed, ours_in_text(build, typed, kit, False)))
    return [said[w] for w in words]


def espeak(words):
    return [ipa_to_cmu(subprocess.run(['espeak-ng', '-q', '--ipa', '--sep= ', '-v', 'en-us', w],
                                      capture_output=True, text=True).stdout) for w in words]


def flite(words):
    """flite's segments carry no stress."""
    said = []
    for w in words:
        out = subprocess.run(['flite', '-voice', 'kal16', '-t', w, '-ps', '-o', '/dev/null'],
                             capture_output=True, text=True).stdout
        said.append(([p for p in out.split() if p != 'pau'], None))
    return said


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', default=os.path.join(ROOT, 'build/release'))
    parser.add_argument('--kit', help='our kit folder (default: the one the build ships, '
                                      'BUILD/data/languages/engusg; BUILD/tools/engdata/measuring_kit is the one '
                                      'without tenth 9 of the lexicon)')
    parser.add_argument('--show', action='store_true', help='every word each engine gets wrong')
    parser.add_argument('--words', default=os.path.join(HERE, 'words.tsv'),
                        help='the bench: words.tsv (a check) or tuning.tsv (to tune on)')
    parser.add_argument('--half', choices=('tune', 'kept'),
                        help='only the 1st, 3rd, 5th ... words of the list (tune) or the others (kept): '
                             'fresh.tsv is tuned on one half and checked on the other')
    parser.add_argument('--text', choices=('lower', 'written', 'capital'),
                        help='ours through the whole front end, each word a text of its own as the list '
                             'writes it (lower or written: the same, kept case and all) or with its first '
                             'letter capitalised as a name, instead of the bare word')
    parser.add_argument('--kinds', action='store_true',
                        help='each engine\'s phone errors by kind: vowel quality (stressed or not), consonant, '
                             'phone added or left out')
    parser.add_argument('--versus', action='store_true',
                        help='the words only ours or only espeak-ng says right, with what the other said')
    args = parser.parse_args()
    entries = [line.rstrip('\n').split('\t') for line in open(args.words)]
    if args.half:
        entries = entries[0 if args.half == 'tune' else 1::2]
    words = [e[0] for e in entries]
    refs = [plain(e[1].split()) for e in entries]
    stresses = [primary(e[1].split()) for e in entries]
    total = sum(len(r) for r in refs)
    saidBy = {}
    said_by_ours = ((lambda: ours_in_text(args.build, words, args.kit, args.text == 'capital')) if args.text else
                    (lambda: ours_bare_or_typed(args.build, words, args.kit)))
    typed = [w[:1].upper() + w[1:] for w in words] if args.text == 'capital' else words
    for name, run in (('ours', said_by_ours), ('espeak-ng', lambda: espeak(typed)),
                      ('flite kal16', lambda: flite(typed))):
        results = run()
        said = [plain(s) for s, _ in results]
        saidBy[name] = said
        errors = sum(distance(s, r) for s, r in zip(said, refs))
        right = sum(s == r for s, r in zip(said, refs))
        line = f'{name:12s} phoneme error rate {errors / total:.3f}, {right} of {len(words)} words right'
        if any(stressed is not None for _, stressed in results):
            with_stress = sum(s == r and st == rs for s, (_, st), r, rs in zip(said, results, refs, stresses))
            line += f', {with_stress} with the primary stress'
        print(line)
        if args.kinds:
            counts = {}
            for s, r, e in zip(said, refs, entries):
                for kind in error_kinds(s, r, e[1].split()):
                    counts[kind] = counts.get(kind, 0) + 1
            print('    ' + ', '.join(f'{kind} {n}' for kind, n in sorted(counts.items(), key=lambda c: -c[1])))
        if args.show:
            for w, s, r in zip(words, said, refs):
                if s != r:
                    print(f'    {w}: {" ".join(s)}  (not {" ".join(r)})')
    if args.versus:
        for one, other in (('ours', 'espeak-ng'), ('espeak-ng', 'ours')):
            print(f'right by {one} only:')
            for w, a, b, r in zip(words, saidBy[one], saidBy[other], refs):
                if a == r and b != r:
                    print(f'    {w}: {other} {" ".join(b)}  (not {" ".join(r)})')


if __name__ == '__main__':
    sys.exit(main())
