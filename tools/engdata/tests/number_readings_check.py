#!/usr/bin/python3
"""Written numbers wherever they stand, read by the front end and by an independent expander.

    number_readings_check.py READER KIT [--seed N] [--rounds N] [--rules FILE] [--show]

Generates written numeric forms (number_forms.py: cardinals of any size
with and without group separators, exact powers and all-zero groups at
every scale, decimals, signs, money in dollars, pounds, euros and yen with
cents, pence and scale words and with the sign before or after the amount,
money with a minus (the hyphen or the minus sign) before its sign, after
it or before an amount whose sign follows it, or a plus before either,
percentages, ordinals, fractions alone and in sums, ranges and fixed pairs,
sums alone and after a verb that asks for one, clock times in their common
writings, dates, dates after a day's name, telephone numbers in American and
other national forms and service numbers, measures written apart, close and
hyphenated; ORCID iDs, grant codes, dates after a day-first date, dotted
dates year first, telephone numbers with blanks and no word of calling,
vanity numbers and carats) and what a person says for each, spelled by num2words (Debian's
python3-num2words), never by the engine's rules. Each form stands in every
frame in turn: mid-sentence, opening a text, opening a sentence, after a
colon, in parentheses, alone on a line, as a list item and in a heading.
READER (engdata_read_aloud -t) reads every text with KIT; a form passes
when the words said are one of the readings a person accepts ("one hundred
and five" or "one hundred five", "oh" or "zero", ...).

Fixed seeds by default, as CI runs it; NUMBER_CHECK_ROUNDS (or --rounds)
generates more rounds of every kind, NUMBER_CHECK_SEED (or --seed) others.
Any difference fails (exit 1) and is printed with the words said.
"""
import argparse
import os
import random
import re
import subprocess
import sys

from context_forms import CONTEXT_FORMS
from number_forms import FORMS, NAMING_FORMS, SIGNED_FORMS
from number_said import seq, words

# Words around a form that no rule reads otherwise.
AFTERS = ["units", "in the end", "now", "was the figure", "on the chart"]
BEFORES = ["The reading was", "It came to", "Set it to", "They said", "We saw"]
SENTENCES = ["That was all.", "We checked it twice.", "Here it is."]
LABELS = ["Note", "Result", "Update"]
HEADS = ["Figures", "Totals"]
BULLETS = ["-", "*", "•"]
ENDS = ["That is all.", "More came later."]


def opening(text):
    return text[:1].upper() + text[1:]


def mid_sentence(r, form, tail):
    if form.lead:
        return f"{form.lead} {form.written} {tail}.", seq(form.lead, form.reading, tail)
    before = r.choice(BEFORES)
    return f"{before} {form.written} {tail}.", seq(before, form.reading, tail)


def opening_text(r, form, tail):
    return f"{opening(form.written)} {tail}.", seq(form.reading, tail)


def opening_sentence(r, form, tail):
    before = r.choice(SENTENCES)
    return f"{before} {opening(form.written)} {tail}.", seq(before, form.reading, tail)


def after_colon(r, form, tail):
    label = r.choice(LABELS)
    return f"{label}: {form.written} {tail}.", seq(label, form.reading, tail)


def in_parentheses(r, form, tail):
    # A parenthesis inside one is read aloud ("see (a) here" open paren): brackets hold a form that has one.
    left, right = "[]" if "(" in form.written else "()"
    return f"We saw it {left}{form.written}{right} {tail}.", seq("we saw it", form.reading, tail)


def alone_on_a_line(r, form, tail):
    head, end = r.choice(HEADS), r.choice(ENDS)
    return f"{head}\n{form.written}\n{end}", seq(head, form.reading, end)


def list_item(r, form, tail):
    head, bullet, end = r.choice(HEADS), r.choice(BULLETS), r.choice(ENDS)
    return (f"{head}:\n{bullet} {opening(form.written)} {tail}\n{bullet} {end}",
            seq(head, form.reading, tail, end))


def heading(r, form, tail):
    end = r.choice(ENDS)
    return f"{opening(form.written)} {tail}\n\n{end}", seq(form.reading, tail, end)


FRAMES = [mid_sentence, opening_text, opening_sentence, after_colon, in_parentheses, alone_on_a_line, list_item,
          heading]


def cases(seed, rounds):
    """Every form in every frame in turn: round i sets form k in frame (i + k) mod 8. Codes, dates and
    numbers that name, and the signed money forms drawn every round, draw from sources of their own, so
    the other forms keep their draws."""
    drawn = [(FORMS, random.Random(seed)), (NAMING_FORMS, random.Random(seed + 1)),
             (SIGNED_FORMS, random.Random(seed + 2)), (CONTEXT_FORMS, random.Random(seed + 3))]
    made = []
    for i in range(rounds):
        k = 0
        for forms, r in drawn:
            for draw in forms:
                form = draw(r, i)
                frame = FRAMES[(i + k) % len(FRAMES)]
                where = f"{draw.__name__[2:]}, {frame.__name__.replace('_', ' ')}"
                made.append((where, *frame(r, form, form.tail or r.choice(AFTERS))))
                k += 1
    return made


# ------------------------------------------------------------ reading

def said_words(line):
    """The words of a line of engdata_read_aloud, punctuation left out."""
    found = []
    for word in re.findall(r"(\S+) /[^/]*/", line):
        found += [w for w in words(word) if re.search(r"[a-z0-9]", w)]
    return tuple(found)


def matches(said, reading):
    """True when the words said are one path through the reading's slots."""
    ends = {0}
    for slot in reading:
        ends = {end + len(alt) for end in ends for alt in slot if said[end:end + len(alt)] == alt}
        if not ends:
            return False
    return len(said) in ends


def shown(reading):
    return " ".join("{" + "|".join(" ".join(a) for a in slot) + "}" if len(slot) > 1 else " ".join(slot[0])
                    for slot in reading)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("reader")
    parser.add_argument("kit")
    parser.add_argument("--seed", type=int, default=int(os.environ.get("NUMBER_CHECK_SEED", "123")))
    parser.add_argument("--rounds", type=int, default=int(os.environ.get("NUMBER_CHECK_ROUNDS", "200")))
    parser.add_argument("--rules", default="", help="a pattern-rule source to read with instead of the kit's")
    parser.add_argument("--show", action="store_true", help="print every form and the words said")
    args = parser.parse_args()
    made = cases(args.seed, args.rounds)
    data = "".join(text + "\n\f\n" for _, text, _ in made).encode("utf-8")
    command = [args.reader, args.kit] + (["-r", args.rules] if args.rules else []) + ["-u", "-t"]
    out = subprocess.run(command, input=data, stdout=subprocess.PIPE, check=True)
    lines = out.stdout.decode("latin-1").split("\n")
    if len(lines) < len(made):
        sys.exit("number_readings_check: the reader gave %d lines for %d texts" % (len(lines), len(made)))
    failed = 0
    for (where, text, reading), line in zip(made, lines):
        said = said_words(line)
        ok = matches(said, reading)
        failed += not ok
        if not ok or args.show:
            print("%s [%s] %s\n     said: %s\n   person: %s" % ("ok  " if ok else "DIFF", where, text.replace("\n", " | "),
                                                              " ".join(said), shown(reading)))
    print("number readings: %d of %d forms as a person says them (seed %d, %d rounds)"
          % (len(made) - failed, len(made), args.seed, args.rounds))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
