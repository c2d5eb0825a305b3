#!/usr/bin/python3
"""Every character the engine and the clients narrow to Latin-1, read as a
person reads it.

    narrowed_readings_check.py READER KIT SOURCE

The characters beyond Latin-1 that have a spelling in Latin-1 (the table of
genlibs/cppbase/src/utf8_text.cpp, whose twin in scripts/speak.py is held
equal to it by the clients' tests), and the micro sign and the Greek mu,
each in a sentence beside the words a person says for it, written plainly.
READER (engdata_read_aloud -u, which narrows UTF-8 text as the engine
narrows 16-bit text) reads both with KIT; the words said must be the same.
Each name the table gives a Greek or Coptic letter must be said with the
phonemes of NAME_PHONES, and the micro sign of 8-bit text, read without the
narrowing, as the letter mu.
A character of the table without a sentence here fails, so that a spelling
added to the table comes with the reading it must give. A Latin letter
with a mark is read as its nearest Latin-1 letters in a name. Any
difference fails (exit 1) and is printed with the words said.
"""
import os
import subprocess
import sys
import unicodedata

# (the character's sentence, the same sentence as a person reads it)
SENTENCES = [
    # Letters and marks.
    ("Take \u0192(x) now.", "Take f of x now."),
    ("Hawai\u02bbi is far.", "Hawai'i is far."),
    ("Don\u02bct go.", "Don't go."),
    ("Press \u02c6 now.", "Press circumflex now."),
    ("About \u02dc ten.", "About tilde ten."),
    # Greek letters of formulas, by name; mu also as a unit's prefix.
    ("\u0394G is small.", "delta G is small."),
    ("The \u03a3 of it.", "The sigma of it."),
    ("\u03b1 and \u03b2 and \u03b3.", "alpha and beta and gamma."),
    ("Take \u03b4 now.", "Take delta now."),
    ("The angle \u03b8 grew.", "The angle theta grew."),
    ("The \u03bb is long.", "The lambda is long."),
    ("The friction \u03bc is low.", "The friction mu is low."),
    ("The friction \u00b5 is low.", "The friction mu is low."),
    ("It took 3 \u03bcs today.", "It took three microseconds today."),
    ("It took 3 \u00b5s today.", "It took three microseconds today."),
    ("It is 2\u03c0r long.", "It is two pi r long."),
    ("The \u03c3 is wide.", "The sigma is wide."),
    ("The \u03c6 is here.", "The phi is here."),
    ("The \u03c9 is here.", "The omega is here."),
    ("With \u03bck = 0.2 it slides.", "With mu k = 0.2 it slides."),
    ("A 10 \u03a9 resistor.", "A ten ohm resistor."),
    ("Find R in \u03a9.", "Find R in ohms."),
    ("It is 4.7 k\u03a9 now.", "It is 4.7 kilohms now."),
    ("It is 220 \u2126 now.", "It is 220 ohms now."),
    ("The \u03a9 of it.", "The omega of it."),
    ("The Greek question mark \u037e and the raised dot \u0387.", "The Greek question mark; and the raised dot."),
    # Spaces and invisible characters.
    ("one\u2002two\u2003three\u2004four\u2005five", "one two three four five"),
    ("one\u2006two\u2007three\u2008four\u2009five\u200asix\u202fseven", "one two three four five six seven"),
    ("in\u200bfor\u200cma\u200dtion\u200e is\u200f here\u2060 now\ufeff.", "information is here now."),
    # Dashes and the minus sign.
    ("a well\u2010known and well\u2011known man", "a well-known and well-known man"),
    ("It was 1990\u20132000.", "It was 1990-2000."),
    ("Wait \u2012 no \u2014 stop \u2015 go.", "Wait - no - stop - go."),
    ("It was \u22125 degrees.", "It was minus five degrees."),
    # Quotation marks, apostrophes, primes.
    ("He said \u2018yes\u2019 and \u201ano\u201b.", "He said yes and no."),
    ("She said \u201cyes\u201d and \u201eno\u201f.", "She said yes and no."),
    ("He said \u2039yes\u203a.", "He said yes."),
    ("It\u2019s fine.", "It's fine."),
    ("He is 6\u2032 tall.", "He is six feet tall."),
    ("It is 9\u2033 long.", "It is nine inches long."),
    # Bullets and the ellipsis.
    ("\u2022 milk \u2022 bread \u2022 eggs", "milk, bread, eggs"),
    ("Wait\u2026 now.", "Wait... now."),
    # Signs.
    ("It costs \u20ac5.", "It costs five euros."),
    ("It costs \u20b9500.", "It costs five hundred rupees."),
    ("Acme\u2122 is here.", "Acme is here."),
    ("The \u221a2 is here.", "The square root of two is here."),
    ("The area \u2248 28.", "The area is approximately twenty eight."),
]
# Every letter of the Greek and Coptic block by its Unicode name ("GREEK
# SMALL LETTER FINAL SIGMA" sigma), each in a sentence.
QUALIFIERS = {"GREEK", "COPTIC", "CAPITAL", "SMALL", "LETTER", "SYMBOL", "ARCHAIC", "PAMPHYLIAN", "REVERSED",
              "LUNATE", "DOTTED", "FINAL"}
for greek in range(0x370, 0x400):
    words = unicodedata.name(chr(greek), "").split()
    if "LETTER" in words or "SYMBOL" in words:
        name = [w for w in words if w not in QUALIFIERS][0].lower().replace("lamda", "lambda")
        SENTENCES.append(("Take %s now." % chr(greek), "Take %s now." % name))
# How English says each name the table spells a Greek or Coptic letter with,
# in the front end's phonemes, stress and syllable marks left out ("&" the
# schwa): the name must be said so, not as the letter rules guess a word
# the lexicon lacks ("eta" as "etta", "xi" as "zee").
NAME_PHONES = {
    "alpha": {"alf&"}, "beta": {"bAt&", "bEt&"}, "gamma": {"gam&"}, "delta": {"delt&"},
    "epsilon": {"eps&lon", "eps&l&n"}, "zeta": {"zAt&", "zEt&"}, "eta": {"At&", "Et&"},
    "theta": {"TAt&", "TEt&"}, "iota": {"IOt&", "EOt&"}, "kappa": {"kap&"}, "lambda": {"lamd&"},
    "mu": {"mU", "myU"}, "nu": {"nU", "nyU"}, "xi": {"zI", "ksI", "sI"}, "omicron": {"om&kron", "Om&kron"},
    "pi": {"pI"}, "rho": {"rO"}, "sigma": {"sigm&"}, "tau": {"tW", "t>"},
    "upsilon": {"Ups&lon", "yUps&lon", "^ps&lon"}, "phi": {"fI", "fE"}, "chi": {"kI"}, "psi": {"sI", "psI"},
    "omega": {"Omeg&", "OmAg&", "OmEg&"}, "heta": {"hAt&"}, "sampi": {"sampE"}, "digamma": {"dIgam&"},
    "yot": {"yot"}, "stigma": {"stigm&"}, "koppa": {"kop&"}, "kai": {"kI"}, "shei": {"SA"}, "fei": {"fA"},
    "khei": {"kA"}, "hori": {"h>rE", "hOrE"}, "gangia": {"ganJ&", "ganJE&"}, "shima": {"SEm&"}, "dei": {"dA"},
    "san": {"san"}, "sho": {"SO"},
}
# The micro sign of 8-bit text (Latin-1 0xB5, as a client writes it) read
# without the narrowing: alone, in parentheses, before a letter and before a
# unit.
EIGHT_BIT = [
    (b"The \xb5 of it.", b"The mu of it."),
    (b"(\xb5)", b"(mu)"),
    (b"See (\xb5) here.", b"See (mu) here."),
    (b"With \xb5k = 0.2 it slides.", b"With mu k = 0.2 it slides."),
    (b"It took 3 \xb5s today.", b"It took three microseconds today."),
]
# A Latin letter with a mark Latin-1 lacks, in a name: its nearest letters.
NAME = "Ma%sa went home."


def read_said(reader, kit, lines, utf8=True):
    """The words and phonemes said for each line: (word, phonemes) pairs, the word in lower case."""
    data = b"\n".join(line.encode() if utf8 else line for line in lines) + b"\n"
    done = subprocess.run([reader, kit] + (["-u"] if utf8 else []), input=data, capture_output=True, timeout=600)
    if done.returncode != 0:
        sys.exit("narrowed_readings_check: %s failed: %s" % (reader, done.stderr.decode(errors="replace")[-500:]))
    said = done.stdout.decode("latin-1").split("\n")[:len(lines)]
    return [[(w.lower(), p.strip("/")) for w, p in zip(line.split()[::2], line.split()[1::2])] for line in said]


def read(reader, kit, lines, utf8=True):
    """The words said for each line (phonemes left out), lower case."""
    return [" ".join(w for w, _ in line) for line in read_said(reader, kit, lines, utf8)]


def plain_phonemes(phonemes):
    """Phonemes without their stress and syllable marks."""
    return "".join(c for c in phonemes if c not in "\",.-")


def main(argv):
    reader, kit, source = argv[1:4]
    sys.path.insert(0, os.path.join(source, "scripts"))
    import speak  # the clients' table, held equal to the engine's
    table = set(speak.PLAIN_SPELLING) | set(ord(c) for c in speak.MICRO_OR_MU)
    covered = {ord(c) for text, _ in SENTENCES for c in text}
    failures = ["U+%04X is narrowed but has no sentence here" % code for code in sorted(table - covered)]
    letters = [code for code in range(0x100, 0x250) if speak.latin1_spelling(chr(code))]
    lines = [line for pair in SENTENCES for line in pair]
    lines += [NAME % chr(code) for code in letters] + [NAME % speak.latin1_spelling(chr(code)) for code in letters]
    said = read(reader, kit, lines)
    for index, (text, plain) in enumerate(SENTENCES):
        if said[2 * index] != said[2 * index + 1]:
            failures.append("%r is read %r, a person reads %r (%r)" % (text, said[2 * index], said[2 * index + 1],
                                                                       plain))
    # Every letter's name with its own phonemes, as the table spells it.
    greek = [code for code in range(0x370, 0x400) if speak.PLAIN_SPELLING.get(code, "").strip().isalpha()]
    for code, words in zip(greek, read_said(reader, kit, ["Take %s now." % chr(code) for code in greek])):
        name = speak.PLAIN_SPELLING[code].strip().lower()
        heard = [p for w, p in words if w == name]
        if name not in NAME_PHONES:
            failures.append("U+%04X is spelled %r, a name with no phonemes here" % (code, name))
        elif not heard or plain_phonemes(heard[0]) not in NAME_PHONES[name]:
            failures.append("U+%04X is said %r, not %s" % (code, words, " or ".join(sorted(NAME_PHONES[name]))))
    eight_bit = read(reader, kit, [line for pair in EIGHT_BIT for line in pair], utf8=False)
    for index, (text, plain) in enumerate(EIGHT_BIT):
        if eight_bit[2 * index] != eight_bit[2 * index + 1]:
            failures.append("8-bit %r is read %r, a person reads %r" % (text, eight_bit[2 * index],
                                                                         eight_bit[2 * index + 1]))
    named = said[2 * len(SENTENCES):]
    for index, code in enumerate(letters):
        if named[index] != named[len(letters) + index]:
            failures.append("U+%04X in a name is read %r, not %r" % (code, named[index], named[len(letters) + index]))
    for failure in failures:
        print("FAILED: " + failure)
    print("%d sentences, %d letters with marks, %d failures" % (len(SENTENCES), len(letters), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
