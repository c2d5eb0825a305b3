#!/usr/bin/env python3
"""How many everyday written forms the front end reads right, beside Flite kal16.

    read.py [--reader PATH] [--kit DIR] [--forms FILE] [--show KIND|all] [--only ours] [--set WORDS]
    read.py --check [--reader PATH] [--kit DIR] [--rules FILE]

Each line of forms.txt (beside this script) is a kind, a written form and
the readings a careful reader would say. Our front end reads every form
through engdata_read_aloud -u (its words and phonemes; the lines reach it
as 16-bit text does), Flite kal16 through
"flite -ps" (its phones). Both are mapped to the public lexicon's phones
(stress left out, the schwa "ax" taken as "ah"), and a form is right when
its phones are those of one of its readings, each reading word said as one
of the lexicon's pronunciations of it ("word/PH ONES" gives a word one
pronunciation only). Prints the forms right per kind and in all, for both.
"--set WORDS" takes only the forms under the comment lines holding WORDS
(e.g. "--set 'fourth set'", "--set 'kept for checking'").

A measure for tuning the front end's reading rules; "--check" makes its
kept parts a test: every form under a heading holding "kept" must read
right with our reader alone, but those kept_misses.txt (beside this script)
lists, and each form listed must still miss (a list that says what is
missing, no more). The check judges by the lexicons the project's set-up
installs only (the kit's release and its added entries), so that it gives
the same figures wherever it runs, and fails when they are missing.
"""
import argparse
import collections
import concurrent.futures
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LEXICON = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict"
# The older release of the same lexicon (the kit's) and its added entries.
LISP_LEXICONS = ["/usr/share/festival/dicts/cmu/cmudict-0.4.out", "/usr/share/festival/dicts/cmu/cmulex.scm"]
# Our phoneme symbols and the lexicon's phones.
OURS = {"&": "ah", "^": "ah", "a": "ae", "o": "aa", "@": "aa", ">": "ao", "W": "aw", "I": "ay", "e": "eh",
        "R": "er", "A": "ey", "i": "ih", "E": "iy", "O": "ow", "Y": "oy", "u": "uh", "U": "uw", "C": "ch",
        "D": "dh", "J": "jh", "N": "ng", "S": "sh", "T": "th", "Z": "zh", "h": "hh", "b": "b", "d": "d",
        "f": "f", "g": "g", "k": "k", "l": "l", "m": "m", "n": "n", "p": "p", "r": "r", "s": "s", "t": "t",
        "v": "v", "w": "w", "y": "y", "z": "z"}
SAME = {"ax": "ah", "axr": "er"}


def phone(p):
    p = re.sub(r"\d", "", p.lower())
    return SAME.get(p, p)


def load_lexicon(newer=True):
    """The lexicon's pronunciations by word; without the newer release when newer is false (the older one
    and its added entries are what the project's set-up installs)."""
    lexicon = collections.defaultdict(set)
    with open(LEXICON if newer else os.devnull, encoding="latin-1") as f:
        for line in f:
            parts = line.split()
            if len(parts) < 2:
                continue
            word = re.sub(r"\(\d+\)$", "", parts[0])
            lexicon[word].add(tuple(phone(p) for p in parts[1:]))
    for path in LISP_LEXICONS:
        if not os.path.exists(path):
            continue
        with open(path, encoding="latin-1") as f:
            for line in f:
                found = re.search(r'\("([^"]+)" \S+ \((\(\(.*\)\s*\d\))\)\)', line)
                if found:
                    phones = re.sub(r"[()\d]", " ", found.group(2)).split()
                    lexicon[found.group(1).lower()].add(tuple(phone(p) for p in phones))
    return lexicon


def reading_words(reading):
    """Each word of a reading with its pronunciations."""
    words = []
    for token in reading.replace(",", " ").split():
        if "/" in token:
            word, sounds = token.split("/", 1)
            words.append((word, {tuple(phone(p) for p in sounds.split("_"))}))
        else:
            for part in token.lower().split("-"):
                words.append((part, None))
    return words


def said(phones, readings, lexicon):
    """True when the phones are those of one of the readings."""
    for reading in readings:
        words = reading_words(reading.replace("/", "/").replace(" ", " "))
        ends = {0}
        for word, fixed in words:
            sounds = fixed or lexicon.get(word.lower(), set())
            ends = {end + len(s) for end in ends for s in sounds if tuple(phones[end:end + len(s)]) == s}
            if not ends:
                break
        if len(phones) in ends:
            return True
    return False


def read_forms(path, section=""):
    forms = []
    inside, heading = not section, False
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("#") and section:
                # A run of comment lines heads a set; the set runs to the next heading.
                if not heading:
                    inside = False
                inside = inside or section in line
            heading = line.startswith("#")
            if not line or heading or not inside:
                continue
            kind, text, readings = line.split("\t")
            # "word/PH ONES" in a reading: the phones are joined for splitting.
            readings = re.sub(r"/([A-Z ]+?)(?= [a-z]|$| \|)", lambda m: "/" + m.group(1).replace(" ", "_"), readings)
            forms.append((kind, text, [r.strip() for r in readings.split("|")]))
    return forms


def ours(reader, kit, rules, texts):
    # UTF-8 lines, read as 16-bit text is ("-u"): the euro sign and curly quotes come through.
    data = "".join(t + "\n" for t in texts).encode("utf-8")
    out = subprocess.run([reader, kit] + (["-r", rules] if rules else []) + ["-u"], input=data, stdout=subprocess.PIPE, check=True).stdout.decode("latin-1")
    lines = out.split("\n")
    said_words, said_phones = [], []
    for line in lines[:len(texts)]:
        words = re.findall(r'(\S+) /([^/]*)/', line)
        said_words.append(" ".join(w for w, _ in words))
        said_phones.append([OURS[c] for _, s in words for c in s if c in OURS])
    return said_words, said_phones


def flite_one(text):
    out = subprocess.run(["flite", "-voice", "kal16", "-pw", "-ps", "-t", text, "-o", "/dev/null"],
                         stdout=subprocess.PIPE, check=True).stdout.decode("latin-1").split("\n")
    phones = [phone(p) for p in out[-2].split() if p != "pau"] if len(out) >= 2 else []
    return "", phones


def check(args):
    """Exit status 1, naming each form, when a kept form reads otherwise than kept_misses.txt says."""
    missing = [path for path in LISP_LEXICONS if not os.path.exists(path)]
    if missing:
        print("reading check: no lexicon %s (the set-up installs festlex-cmu)" % ", ".join(missing))
        return 1
    lexicon = load_lexicon(newer=False)
    forms = read_forms(args.forms, "kept")
    listed = {}
    with open(os.path.join(HERE, "kept_misses.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                listed[line.split("\t")[0]] = line
    words, phones = ours(args.reader, args.kit, args.rules, [text for _, text, _ in forms])
    failures = []
    for (kind, text, readings), said_words, said_phones in zip(forms, words, phones):
        right = said(said_phones, readings, lexicon)
        if not right and text not in listed:
            failures.append("reads wrong: %s %r said %r (%s)" % (kind, text, said_words, " ".join(said_phones)))
        elif right and text in listed:
            failures.append("reads right now, take it off kept_misses.txt: %s %r" % (kind, text))
    texts = {text for _, text, _ in forms}
    failures += ["listed but no kept form: %r" % text for text in listed if text not in texts]
    for failure in failures:
        print(failure)
    print("reading check: %d kept forms, %d listed as missing, %d failures" % (len(forms), len(listed), len(failures)))
    return 1 if failures or not forms else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--reader", default=os.path.join(ROOT, "build/release/tools/engdata/engdata_read_aloud"))
    parser.add_argument("--kit", default=os.path.join(ROOT, "build/release/data/languages/engusg"))
    parser.add_argument("--forms", default=os.path.join(HERE, "forms.txt"))
    parser.add_argument("--rules", default="", help="pattern-rule source to use instead of the kit's")
    parser.add_argument("--show", default="")
    parser.add_argument("--only", default="")
    parser.add_argument("--set", default="", help="only the forms under headings holding these words")
    parser.add_argument("--check", action="store_true", help="fail on a kept form read otherwise than kept_misses.txt says")
    args = parser.parse_args()
    if args.check:
        return check(args)
    lexicon = load_lexicon()
    forms = read_forms(args.forms, args.set)
    texts = [text for _, text, _ in forms]
    our_words, our_phones = ours(args.reader, args.kit, args.rules, texts)
    engines = {"ours": list(zip(our_words, our_phones))}
    if args.only != "ours":
        with concurrent.futures.ThreadPoolExecutor(3) as pool:
            engines["flite"] = list(pool.map(flite_one, texts))
    kinds = list(dict.fromkeys(kind for kind, _, _ in forms))
    right = {name: collections.Counter() for name in engines}
    for i, (kind, text, readings) in enumerate(forms):
        for name, results in engines.items():
            words, phones = results[i]
            ok = said(phones, readings, lexicon)
            right[name][kind] += ok
            if not ok and name == "ours" and args.show in (kind, "all"):
                print("MISS %-10s %-36s %s\n     %s" % (kind, text, words, " ".join(phones)))
    total = collections.Counter(kind for kind, _, _ in forms)
    print("%-12s %5s %7s" % ("kind", "forms", "  ".join("%7s" % n for n in engines)))
    for kind in kinds + ["all"]:
        count = sum(total.values()) if kind == "all" else total[kind]
        cells = []
        for name in engines:
            got = sum(right[name].values()) if kind == "all" else right[name][kind]
            cells.append("%3d %3.0f%%" % (got, 100.0 * got / count))
        print("%-12s %5d   %s" % (kind, count, "  ".join(cells)))


if __name__ == "__main__":
    sys.exit(main())
