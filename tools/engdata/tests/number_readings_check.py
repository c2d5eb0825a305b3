#!/usr/bin/python3
"""Written numbers inside sentences, read by the front end and by an independent expander.

    number_readings_check.py READER KIT [--seed N] [--rounds N] [--rules FILE] [--show]

Generates written numeric forms inside sentences (cardinals of any size with
and without group separators, decimals, signs, money in dollars, pounds,
euros and yen with cents, pence and scale words, percentages, ordinals,
fractions, ranges and fixed pairs, arithmetic, clock times in their common
writings, dates, telephone numbers with digits and with a word, measures
written apart, close and hyphenated) and what a person says for each,
spelled by num2words (Debian's python3-num2words), never by the engine's
rules. READER (engdata_read_aloud) reads every sentence with KIT; a form
passes when the words it says are one of the readings a person accepts
("one hundred and five" or "one hundred five", "oh" or "zero", ...).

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

try:
    from num2words import num2words
except ImportError:
    sys.exit("number_readings_check: python3-num2words is missing (scripts/install-deps.sh installs it)")

DIGITS = "zero one two three four five six seven eight nine".split()


# ------------------------------------------------------------ readings
# A reading is a list of slots; a slot is a list of alternatives, each a
# tuple of words. Words are lower case, hyphens and apostrophes taken out.

def words(text):
    text = re.sub(r"[-,.;:!?()]", " ", text.lower()).replace("'", "")
    return tuple(text.split())


def alts(*texts):
    """One slot from alternative texts (an empty text: nothing said)."""
    return [[words(t) for t in dict.fromkeys(texts)]]


def seq(*parts):
    """Readings joined one after another: slots or plain texts."""
    slots = []
    for part in parts:
        slots += alts(part) if isinstance(part, str) else part
    return slots


def cardinal(n):
    """'one hundred and five' and 'one hundred five'; 'twelve hundred' for four digits."""
    said = num2words(n)
    texts = [said, said.replace(" and ", " ")]
    if 1100 <= n < 10000 and n % 1000 >= 100:
        rest = n % 100
        hundreds = num2words(n // 100) + " hundred"
        texts += [hundreds + (" " + num2words(rest) if rest else ""),
                  hundreds + (" and " + num2words(rest) if rest else "")]
    return alts(*texts)


def digits(text):
    """Digit by digit, a zero "zero" or "oh"."""
    slots = []
    for d in text:
        slots += alts("zero", "oh") if d == "0" else alts(DIGITS[int(d)])
    return slots


def ordinal(n):
    """'one hundred and fifth'; 'twelve hundredth' for four digits."""
    said = num2words(n, to="ordinal")
    texts = [said, said.replace(" and ", " ")]
    if 1100 <= n < 10000 and n % 1000 >= 100:
        rest = n % 100
        hundreds = num2words(n // 100)
        texts.append(hundreds + (" hundred " + num2words(rest, to="ordinal") if rest else " hundredth"))
    return alts(*texts)


def year(n):
    """'nineteen oh five'; from 2000 'two thousand five' too."""
    texts = [num2words(n, to="year")]
    if n >= 2000:
        texts += [num2words(n), num2words(n).replace(" and ", " ")]
    return alts(*texts)


def decimal(whole, places):
    """'3.05': three point zero five (the whole part 0 may go unsaid)."""
    head = alts("zero", "") if whole == 0 else cardinal(whole)
    return seq(head, "point", digits(places))


def plural(n, one, many):
    return one if n == 1 else many


# ------------------------------------------------------------ forms
# Each form returns (written text in a sentence, reading of the sentence).

def group(n):
    return f"{n:,}"


def not_service(n):
    """"911" before a count's noun is the service number, by design ("911 calls")."""
    return 912 if n == 911 else n


# Sentences a number stands in: what follows it changes the rules that fit
# ("1999.9 meters", "1999.9 today").
FRAMES = [("The reading was", "units."), ("It came to", "in the end."), ("Set it to", "now."),
          ("They said", "was the figure."), ("We saw", "on the chart.")]


def framed(r, written, reading):
    before, after = r.choice(FRAMES)
    return f"{before} {written} {after}", seq(before, reading, after)


def f_cardinal(r):
    n = r.choice([r.randint(0, 99), r.randint(100, 9999), r.randint(10**4, 10**7), r.randint(10**7, 10**12),
                  r.randint(10**12, 10**15)])
    n = not_service(n)
    # Past a trillion only with separators: a long run of digits is read digit by digit.
    written = group(n) if n >= 1000 and (r.random() < 0.5 or n >= 10**12) else str(n)
    if n >= 1000 and written == str(n) and n < 10000:
        # Four digits without a comma may be a year: the sentence makes it a count.
        return f"The store sold {written} shirts.", seq("the store sold", cardinal(n), "shirts")
    return f"We counted {written} birds.", seq("we counted", cardinal(n), "birds")


def f_decimal(r):
    whole = r.choice([0, r.randint(1, 99), r.randint(100, 999), r.randint(1000, 9999), r.randint(10**4, 10**6)])
    places = "".join(r.choice("0123456789") for _ in range(r.randint(1, 4)))
    written = (group(whole) if whole >= 10000 and r.random() < 0.5 else str(whole)) + "." + places
    if whole == 0 and r.random() < 0.5:
        written = "." + places
    sign = r.choice(["", "", "-"])
    reading = decimal(whole, places)
    if sign:
        reading = seq(alts("minus", "negative"), reading)
    return framed(r, sign + written, reading)


def f_signed(r):
    n = r.randint(1, 5000)
    sign, said = r.choice([("-", alts("minus", "negative")), ("+", alts("plus", "positive"))])
    return framed(r, sign + str(n), seq(said, cardinal(n)))


def money_amount(r):
    return r.choice([r.randint(0, 9), r.randint(10, 999), r.randint(1000, 99999)])


def f_dollars(r):
    sign = r.choice(["", "", "", "-"])
    d, c = money_amount(r), r.randint(0, 99)
    if d == 0 and c == 0:
        c = 1
    cents = seq(cardinal(c), plural(c, "cent", "cents"))
    if c == 0:
        written = f"${d:,}.00" if r.random() < 0.3 else f"${d:,}"
        reading = seq(cardinal(d), plural(d, "dollar", "dollars"))
    elif d == 0:
        written, reading = f"${d}.{c:02d}" if r.random() < 0.5 else f"$.{c:02d}", cents
    else:
        written = f"${d:,}.{c:02d}"
        reading = seq(cardinal(d), plural(d, "dollar", "dollars"), alts("and", ""), cents)
    if sign:
        written, reading = sign + written, seq(alts("minus", "negative"), reading)
    return f"It cost {written} today.", seq("it cost", reading, "today")


def f_pounds(r):
    p, c = money_amount(r), r.randint(0, 99)
    if p == 0 and c == 0:
        c = 1
    pence = ["penny", "pence", "p"] if c == 1 else ["pence", "p"]
    if c == 0:
        written, reading = f"£{p:,}", seq(cardinal(p), plural(p, "pound", "pounds"))
    elif p == 0:
        written, reading = (f"£0.{c:02d}" if r.random() < 0.5 else f"£.{c:02d}"), seq(cardinal(c), alts(*pence))
    else:
        # After pounds the pence may go unsaid: "three pounds fifty".
        written = f"£{p:,}.{c:02d}"
        reading = seq(cardinal(p), plural(p, "pound", "pounds"), alts("and", ""), cardinal(c), alts(*pence, ""))
    return f"It cost {written} today.", seq("it cost", reading, "today")


def f_euros(r):
    e, c = money_amount(r), r.randint(0, 99)
    if e == 0 and c == 0:
        c = 1
    if e == 0:
        written = f"€0.{c:02d}" if r.random() < 0.5 else f"€.{c:02d}"
        reading = seq(cardinal(c), plural(c, "cent", "cents"))
    elif c == 0:
        written, reading = f"€{e:,}", seq(cardinal(e), plural(e, "euro", "euros"))
    else:
        written = f"€{e:,}.{c:02d}"
        reading = seq(cardinal(e), plural(e, "euro", "euros"), alts("and", ""), cardinal(c),
                      alts(plural(c, "cent", "cents"), ""))
    return f"It cost {written} today.", seq("it cost", reading, "today")


def f_yen(r):
    y = r.randint(1, 999999)
    return f"It cost ¥{y:,} today.", seq("it cost", cardinal(y), "yen today")


def f_scaled_money(r):
    sign, one, many = r.choice([("$", "dollar", "dollars"), ("£", "pound", "pounds"), ("€", "euro", "euros"),
                                ("¥", "yen", "yen")])
    scale = r.choice(["hundred", "thousand", "million", "billion", "trillion", "hundred million", "hundred thousand"])
    if not scale.startswith("hundred") and r.random() < 0.5:
        whole, places = r.randint(1, 99), str(r.randint(1, 9))
        return (f"They raised {sign}{whole}.{places} {scale} last year.",
                seq("they raised", decimal(whole, places), scale, many, "last year"))
    n = r.randint(1, 9) if scale.startswith("hundred") else r.randint(1, 999)
    return f"They raised {sign}{n} {scale} last year.", seq("they raised", cardinal(n), scale, many, "last year")


def f_percent(r):
    sign, said = r.choice([("", alts("")), ("", alts("")), ("-", alts("minus", "negative")), ("+", alts("plus"))])
    if r.random() < 0.5:
        n = r.randint(0, 100)
        return f"Turnout was {sign}{n}% this year.", seq("turnout was", said, cardinal(n), "percent this year")
    whole, places = r.randint(0, 99), str(r.randint(1, 9))
    return (f"Turnout was {sign}{whole}.{places}% this year.",
            seq("turnout was", said, decimal(whole, places), "percent this year"))


def f_ordinal(r):
    n = r.choice([r.randint(1, 31), r.randint(32, 199), r.randint(200, 10000)])
    end = "th" if 10 <= n % 100 <= 20 else {1: "st", 2: "nd", 3: "rd"}.get(n % 10, "th")
    return f"She finished {n}{end} in the race.", seq("she finished", ordinal(n), "in the race")


FRACTIONS = {2: ("half", "halves"), 3: ("third", "thirds"), 4: ("quarter", "quarters"), 5: ("fifth", "fifths"),
             8: ("eighth", "eighths"), 10: ("tenth", "tenths"), 16: ("sixteenth", "sixteenths")}


def f_fraction(r):
    d = r.choice(sorted(FRACTIONS))
    n = r.randint(1, d - 1)
    one, many = FRACTIONS[d]
    texts = [f"{num2words(n)} {plural(n, one, many)}"]
    if n == 1:
        texts.append(f"a {one}")
    if d == 4:
        texts.append(f"{num2words(n)} {plural(n, 'fourth', 'fourths')}")
    if r.random() < 0.5:
        whole = r.randint(1, 9)
        return f"Add {whole} {n}/{d} cups now.", seq("add", cardinal(whole), "and", alts(*texts), "cups now")
    return f"About {n}/{d} of them came.", seq("about", alts(*texts), "of them came")


def f_range(r):
    a = r.randint(1, 400)
    b = a + r.randint(1, 400)
    return (f"Read pages {a}-{b} tonight.",
            seq("read pages", cardinal(a), alts("to", "through"), cardinal(b), "tonight"))


def f_money_range(r):
    sign, many = r.choice([("$", "dollars"), ("£", "pounds"), ("€", "euros")])
    a = r.randint(2, 500)
    b = a + r.randint(1, 500)
    return (f"Seats cost {sign}{a}-{sign}{b} each.",
            seq("seats cost", cardinal(a), alts("", many), alts("to", "through"), cardinal(b), many, "each"))


def f_pair(r):
    """Fixed pairs, and the shares of a split: "a 60-40 split", "they split it 70-30" seventy thirty."""
    share = r.choice(range(15, 90, 5))
    if r.random() < 0.25:
        what = r.choice(["it", "them", "the bill", "the profits"])
        return (f"They split {what} {share}-{100 - share} today.",
                seq("they split", what, cardinal(share), cardinal(100 - share), "today"))
    a, b, noun = r.choice([(50, 50, "chance"), (20, 20, "vision"), (24, 7, "service"), (share, 100 - share, "split")])
    return f"It was a {a}-{b} {noun}.", seq("it was a", cardinal(a), cardinal(b), noun)


def f_arithmetic(r):
    a, b = r.randint(1, 99), r.randint(1, 99)
    op = r.choice(["+", "-", "*", "/"])
    if op == "/":
        if r.random() < 0.3:
            # One digit over one: "9/3 = 3", "4/4 = 1".
            b = r.randint(1, 9)
            a = r.randint(1, 9 // b)
        a *= b
    value = {"+": a + b, "-": a - b, "*": a * b, "/": a // b}[op]
    said = {"+": alts("plus"), "-": alts("minus"), "*": alts("times"), "/": alts("divided by", "over")}[op]
    result = seq(alts("minus", "negative"), cardinal(-value)) if value < 0 else cardinal(value)
    blank = r.choice([" ", ""]) if op in "*/" else " "
    return (f"We know {a}{blank}{op}{blank}{b} = {value} now.",
            seq("we know", cardinal(a), said, cardinal(b), alts("equals", "is"), result, "now"))


def clock(h, m):
    """An hour and minutes as said: 'seven', 'seven oh five', 'seven thirty'."""
    if m == 0:
        return seq(cardinal(h), alts("", "oclock"))
    if m < 10:
        return seq(cardinal(h), alts("oh", "zero"), cardinal(m))
    return seq(cardinal(h), cardinal(m))


def f_time(r):
    h, m = r.randint(1, 12), r.choice([0, r.randint(1, 9), r.randint(10, 59)])
    style = r.choice(["h:mm", "h.mm", "h mm"])
    mark, said = r.choice([("a.m.", "a m"), ("am", "a m"), ("AM", "a m"), ("p.m.", "p m"), ("pm", "p m"),
                           ("PM", "p m")])
    written = {"h:mm": f"{h}:{m:02d}", "h.mm": f"{h}.{m:02d}", "h mm": f"{h} {m:02d}"}[style]
    close = "" if r.random() < 0.5 and mark in ("am", "pm") and style != "h mm" else " "
    return f"The bus leaves at {written}{close}{mark} daily.", seq("the bus leaves at", clock(h, m), said, "daily")


def f_oclock(r):
    h = r.randint(1, 12)
    return f"Meet me at {h} o'clock sharp.", seq("meet me at", cardinal(h), "oclock sharp")


def f_day_clock(r):
    """A day's clock: "19:57" nineteen fifty-seven, "07:05" (oh) seven oh five."""
    h, m = r.randint(0, 23), r.choice([r.randint(1, 9), r.randint(10, 59)])
    hour = seq(alts("", "oh", "zero"), alts("oh", "zero") if h == 0 else cardinal(h)) if h < 10 else cardinal(h)
    return (f"The train leaves at {h:02d}:{m:02d} daily.",
            seq("the train leaves at", hour, alts("oh", "zero") if m < 10 else alts(""), cardinal(m), "daily"))


MONTHS = "January February March April May June July August September October November December".split()


def f_date(r):
    month, day, y = r.randint(1, 12), r.randint(1, 28), r.randint(1900, 2039)
    name = MONTHS[month - 1]
    style = r.choice(["mdy", "dmy", "iso", "slash", "span"])
    day_said = alts(num2words(day, to="ordinal"))
    if style == "span":
        # Days of two months joined by a dash, spaced or not, names short or whole.
        later, last = r.randint(month, 12), r.randint(1, 28)
        short = r.random() < 0.5
        names = [(MONTHS[m - 1][:3] + "." if short and m != 5 else MONTHS[m - 1]) for m in (month, later)]
        dash = r.choice(["-", " - "])
        return (f"It runs {names[0]} {day}{dash}{names[1]} {last} only.",
                seq("it runs", name, alts("", "the"), day_said, alts("to", "through"), MONTHS[later - 1],
                    alts("", "the"), alts(num2words(last, to="ordinal")), "only"))
    if style == "dmy":
        return (f"It opened on {day} {name} {y}.",
                seq("it opened on", alts("the", ""), day_said, alts("of", ""), name, year(y)))
    written = {"mdy": f"{name} {day}, {y}", "slash": f"{month}/{day}/{y}", "iso": f"{y}-{month:02d}-{day:02d}"}[style]
    return f"It opened on {written}.", seq("it opened on", name, alts("", "the"), day_said, year(y))


PHONE_WORDS = ["FLOWERS", "Flowers", "CONTACTS", "Plumber", "MATTRESS", "Doctors", "Lawyers"]


def f_phone(r):
    area, mid, last = r.randint(201, 989), r.randint(200, 999), f"{r.randint(0, 9999):04d}"
    style = r.choice(["dash", "paren", "dots", "toll", "word", "local"])
    if style == "local":
        # Seven digits after a word of calling, with a dash or a point.
        mark = r.choice(["-", "."])
        return (f"Call me at {mid}{mark}{last} today.",
                seq("call me at", digits(str(mid)), digits(last), "today"))
    if style in ("toll", "word"):
        # A toll-free code: "800" eight hundred or digit by digit.
        toll = r.choice(["800", "888", "877", "866"])
        toll_said = digits(toll) if toll != "800" else alts("eight hundred", "eight oh oh", "eight zero zero")
        if style == "word":
            word = r.choice(PHONE_WORDS)
            return f"Call 1-{toll}-{word} today.", seq("call one", toll_said, word, "today")
        return (f"Call 1-{toll}-{mid}-{last} today.",
                seq("call one", toll_said, digits(str(mid)), digits(last), "today"))
    written = {"dash": f"{area}-{mid}-{last}", "paren": f"({area}) {mid}-{last}",
               "dots": f"{area}.{mid}.{last}"}[style]
    return f"Call {written} today.", seq("call", digits(str(area)), digits(str(mid)), digits(last), "today")


UNITS = [("km", "kilometer", "kilometers"), ("kg", "kilogram", "kilograms"), ("cm", "centimeter", "centimeters"),
         ("mg", "milligram", "milligrams"), ("mm", "millimeter", "millimeters"), ("lb", "pound", "pounds"),
         ("GB", "gigabyte", "gigabytes"), ("MB", "megabyte", "megabytes"), ("TB", "terabyte", "terabytes"),
         ("GiB", "gibibyte", "gibibytes"), ("kHz", "kilohertz", "kilohertz"), ("GHz", "gigahertz", "gigahertz"),
         ("ms", "millisecond", "milliseconds"), ("kW", "kilowatt", "kilowatts"), ("W", "watt", "watts"),
         ("V", "volt", "volts"), ("mL", "milliliter", "milliliters"), ("L", "liter", "liters"),
         ("oz", "ounce", "ounces"), ("cal", "calorie", "calories"), ("mph", "mile per hour", "miles per hour")]
# Written with a hyphen before a noun ("a 5-km run", "a 60-W bulb"), with
# units mostly written so: the singular; "mph" there is as often spelled.
HYPHENATED = UNITS[:-1] + [("ft", "foot", "feet"), ("in", "inch", "inches"), ("yo", "year old", "years old")]


def f_unit(r):
    style = r.choice(["apart", "close", "hyphen"])
    short, one, many = r.choice(HYPHENATED if style == "hyphen" else UNITS)
    n = not_service(r.randint(1, 999))
    if style == "hyphen":
        return f"They bought a {n}-{short} model.", seq("they bought a", cardinal(n), one, "model")
    written = f"{n} {short}" if style == "apart" else f"{n}{short}"
    return f"It was {written} in all.", seq("it was", cardinal(n), plural(n, one, many), "in all")


FORMS = [f_cardinal, f_decimal, f_signed, f_dollars, f_pounds, f_euros, f_yen, f_scaled_money, f_percent,
         f_ordinal, f_fraction, f_range, f_money_range, f_pair, f_arithmetic, f_time, f_oclock, f_day_clock,
         f_date, f_phone, f_unit]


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
    r = random.Random(args.seed)
    cases = [form(r) for _ in range(args.rounds) for form in FORMS]
    data = "".join(text + "\n" for text, _ in cases).encode("utf-8")
    command = [args.reader, args.kit] + (["-r", args.rules] if args.rules else []) + ["-u"]
    out = subprocess.run(command, input=data, stdout=subprocess.PIPE, check=True)
    lines = out.stdout.decode("latin-1").split("\n")
    if len(lines) < len(cases):
        sys.exit("number_readings_check: the reader gave %d lines for %d sentences" % (len(lines), len(cases)))
    failed = 0
    for (text, reading), line in zip(cases, lines):
        said = said_words(line)
        ok = matches(said, reading)
        failed += not ok
        if not ok or args.show:
            print("%s %s\n     said: %s\n   person: %s" % ("ok  " if ok else "DIFF", text, " ".join(said),
                                                         shown(reading)))
    print("number readings: %d of %d forms as a person says them (seed %d, %d rounds)"
          % (len(cases) - failed, len(cases), args.seed, args.rounds))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
