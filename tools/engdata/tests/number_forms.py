"""The written numeric forms number_readings_check.py reads, each with what a person says.

A form draws (from a random source and the round's index, which steps the
scales and kinds drawn on purpose) one written form with the words it is
read by ("call 311", "1234 shirts"), the words a sentence of its own puts
before it and after it, and its reading. The check sets it in every frame.
"""
from typing import NamedTuple

from number_said import (alts, cardinal, count, decimal, digits, fraction, group, money_amount, num2words,
                         not_service, ordinal, plural, seq, step, year)


class Form(NamedTuple):
    lead: str       # words before it in a sentence of its own ("It cost"); "" takes a frame's
    written: str    # the form with the words it is read by
    reading: list   # the slots of the written form
    tail: str = ""  # words after it; "" takes a frame's


# The hyphen and the minus sign (U+2212), which reads as one.
MINUS = ["-", "\u2212"]
SIGNS = {"-": alts("minus", "negative"), "\u2212": alts("minus", "negative"), "+": alts("plus", "positive")}


def f_cardinal(r, i):
    n = count(r, i)
    # Past a trillion only with separators: a long run of digits is read digit by digit.
    written = group(n) if n >= 1000 and (r.random() < 0.5 or n >= 10**12) else str(n)
    if n >= 1000 and written == str(n) and n < 10000:
        # Four digits without a comma may be a year ("1605 shows it"): the words around make them a count.
        return Form("The store sold", f"all {written} shirts", seq("all", cardinal(n), "shirts"))
    return Form("We counted", written, cardinal(n), "birds")


def f_decimal(r, i):
    # Four digits that could be a year, on purpose: "1999.9" is no year anywhere.
    whole = r.choice([0, r.randint(1, 99), r.randint(100, 999), r.randint(1000, 2099), r.randint(2100, 9999),
                      r.randint(10**4, 10**6), count(r, i, 9)])
    places = "".join(r.choice("0123456789") for _ in range(r.randint(1, 4)))
    written = (group(whole) if whole >= 10000 and r.random() < 0.5 else str(whole)) + "." + places
    if whole == 0 and r.random() < 0.5:
        written = "." + places
    reading = decimal(whole, places)
    if r.random() < 0.3:
        written, reading = r.choice(MINUS) + written, seq(SIGNS["-"], reading)
    return Form("", written, reading, r.choice(["", "", "meters"]))


def f_signed(r, i):
    n = r.randint(1, 5000)
    sign = r.choice(MINUS + ["+"])
    return Form("", sign + str(n), seq(SIGNS[sign], cardinal(n)))


def f_dollars(r, i):
    d, c = money_amount(r, i), r.randint(0, 99)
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
    if r.random() < 0.25:
        written, reading = r.choice(MINUS) + written, seq(SIGNS["-"], reading)
    return Form("It cost", written, reading, "today")


def f_pounds(r, i):
    p, c = money_amount(r, i), r.randint(0, 99)
    if p == 0 and c == 0:
        c = 1
    pence = ["penny", "pence", "p"] if c == 1 else ["pence", "p"]
    if c == 0:
        written, reading = f"£{p:,}", seq(cardinal(p), plural(p, "pound", "pounds"))
    elif p == 0:
        written, reading = (f"£0.{c:02d}" if r.random() < 0.5 else f"£.{c:02d}"), seq(cardinal(c), alts(*pence))
    else:
        # After pounds ten pence or more may go unsaid ("three pounds fifty"), fewer may not.
        written = f"£{p:,}.{c:02d}"
        reading = seq(cardinal(p), plural(p, "pound", "pounds"), alts("and", ""), cardinal(c),
                      alts(*pence, *([""] if c >= 10 else [])))
    return Form("It cost", written, reading, "today")


def euros(e, c):
    """'€12.50' twelve euros (and) fifty (cents); cents alone; whole euros."""
    if e == 0:
        return seq(cardinal(c), plural(c, "cent", "cents"))
    if c == 0:
        return seq(cardinal(e), plural(e, "euro", "euros"))
    return seq(cardinal(e), plural(e, "euro", "euros"), alts("and", ""), cardinal(c),
               alts(plural(c, "cent", "cents"), ""))


def f_euros(r, i):
    e, c = money_amount(r, i), r.randint(0, 99)
    if e == 0 and c == 0:
        c = 1
    if e == 0:
        written = f"€0.{c:02d}" if r.random() < 0.5 else f"€.{c:02d}"
    else:
        written = f"€{e:,}.{c:02d}" if c else f"€{e:,}"
    return Form("It cost", written, euros(e, c), "today")


def money(sign, a, c):
    """What a person says for a whole amount a and c cents (pence) of a currency; yen have no cents."""
    if sign == "€":
        return euros(a, c)
    one, many, small = {"$": ("dollar", "dollars", [plural(c, "cent", "cents")]), "£": ("pound", "pounds", (
        ["penny", "pence", "p"] if c == 1 else ["pence", "p"])), "¥": ("yen", "yen", [])}[sign]
    if c == 0:
        return seq(cardinal(a), plural(a, one, many))
    if a == 0:
        return seq(cardinal(c), alts(*small))
    # After the whole amount ten cents or more may go unsaid ("three pounds fifty"); dollars keep "cents".
    unsaid = [""] if c >= 10 and sign == "£" else []
    return seq(cardinal(a), plural(a, one, many), alts("and", ""), cardinal(c), alts(*small, *unsaid))


def written_amount(r, a, c, sign="$"):
    """'1,000.29', '1000', '.05' (no whole part written when it is 0, at times)."""
    whole = f"{a:,}" if r.random() < 0.5 else str(a)
    if c and a == 0 and sign != "¥" and r.random() < 0.5:
        whole = ""
    return whole + (f".{c:02d}" if c else "")


def f_sign_after(r, i):
    """The sign written after the amount, close or spaced: "20$", "7 €", "12.50 €"."""
    sign = r.choice(["$", "€"])
    a, c = money_amount(r, i) or 1, r.choice([0, 0, r.randint(1, 99)])
    return Form("It cost", written_amount(r, a, c) + r.choice(["", " "]) + sign, money(sign, a, c), "today")


def f_signed_money(r, i):
    """A minus before the currency sign (or a plus), after it, or before an amount whose sign follows it (or a
    plus): "-$5", "−£5.50", "+€3", "$-15.49", "£−.50", "¥-300", "-1,000.29 €", "−20$", "+1000$"."""
    place = ["before the sign", "after the sign", "before the amount"][step(i, 3)]
    sign = r.choice(["$", "€"] if place == "before the amount" else ["$", "£", "€", "¥"])
    mark = r.choice(MINUS + (["+"] if place != "after the sign" else []))
    a, c = money_amount(r, i), 0 if sign == "¥" else r.choice([0, r.randint(1, 99)])
    if place == "before the amount" or sign == "¥":
        a = a or 1
    elif a == 0 and c == 0:
        c = 1
    amount = written_amount(r, a, c, sign)
    written = {"before the sign": mark + sign + amount, "after the sign": sign + mark + amount,
               "before the amount": mark + amount + r.choice(["", " "]) + sign}[place]
    return Form("It cost", written, seq(SIGNS[mark], money(sign, a, c)), "today")


# ------------------------------------------------------------ signed money the draws above seldom make
# Drawn from a source of their own, every round, so that no seed leaves them out.

def f_signed_cents_alone(r, i):
    """Cents alone after a minus after the sign: "$-.50", "£−.05", "€-.99"."""
    sign, mark, c = r.choice(["$", "£", "€"]), r.choice(MINUS), r.randint(1, 99)
    return Form("It cost", f"{sign}{mark}.{c:02d}", seq(SIGNS[mark], money(sign, 0, c)), "today")


def f_signed_four_digits(r, i):
    """A plus or a minus before four digits whose sign follows them: "+1000$", "-2450.50 €", "−9999€"."""
    mark, sign = ["+", "-", "\u2212"][i % 3], r.choice(["$", "€"])
    a, c = r.randint(1000, 9999), r.choice([0, r.randint(1, 99)])
    written = mark + str(a) + (f".{c:02d}" if c else "") + r.choice(["", " "]) + sign
    return Form("It cost", written, seq(SIGNS[mark], money(sign, a, c)), "today")


SIGNED_FORMS = [f_signed_cents_alone, f_signed_four_digits]


def f_yen(r, i):
    y = not_service(r.choice([r.randint(1, 999999), money_amount(r, i) or 1]))
    return Form("It cost", f"¥{y:,}", seq(cardinal(y), "yen"), "today")


def f_scaled_money(r, i):
    sign, one, many = r.choice([("$", "dollar", "dollars"), ("£", "pound", "pounds"), ("€", "euro", "euros"),
                                ("¥", "yen", "yen")])
    scale = r.choice(["hundred", "thousand", "million", "billion", "trillion", "hundred million", "hundred thousand",
                      "zillion", "jillion"])
    if scale in ("million", "billion", "trillion") and r.random() < 0.5:
        whole, places = r.randint(1, 99), str(r.randint(1, 9))
        return Form("They raised", f"{sign}{whole}.{places} {scale}", seq(decimal(whole, places), scale, many),
                    "last year")
    n = r.randint(1, 9) if scale.startswith("hundred") else r.randint(1, 999)
    return Form("They raised", f"{sign}{n} {scale}", seq(cardinal(n), scale, many), "last year")


def f_percent(r, i):
    sign = r.choice(["", "", *MINUS, "+"])
    said = alts("plus") if sign == "+" else SIGNS.get(sign, alts(""))
    if r.random() < 0.5:
        n = r.randint(0, 100)
        return Form("Turnout was", f"{sign}{n}%", seq(said, cardinal(n), "percent"), "this year")
    whole, places = r.randint(0, 99), str(r.randint(1, 9))
    return Form("Turnout was", f"{sign}{whole}.{places}%", seq(said, decimal(whole, places), "percent"), "this year")


def f_ordinal(r, i):
    n = r.choice([r.randint(1, 31), r.randint(32, 199), r.randint(200, 10000)])
    end = "th" if 10 <= n % 100 <= 20 else {1: "st", 2: "nd", 3: "rd"}.get(n % 10, "th")
    return Form("She finished", f"{n}{end}", ordinal(n), "in the race")


def f_fraction(r, i):
    d = r.choice([2, 3, 4, 5, 8, 10, 16])
    n = r.randint(1, d - 1)
    if r.random() < 0.5:
        whole = r.randint(1, 9)
        return Form("Add", f"{whole} {n}/{d} cups", seq(cardinal(whole), "and", fraction(n, d), "cups"), "now")
    return Form("About", f"{n}/{d} of them", seq(fraction(n, d), "of them"), "came")


def f_fraction_sum(r, i):
    """Fractions in a sum: "9/12 + 8/12 = 17/12"."""
    d = r.randint(2, 16)
    a, b = r.randint(1, 2 * d), r.randint(1, 2 * d)
    op = r.choice("+-")
    if op == "-" and a <= b:
        a, b = b + 1, a
    c = a + b if op == "+" else a - b
    return Form("So", f"{a}/{d} {op} {b}/{d} = {c}/{d}",
                seq(fraction(a, d), alts("plus" if op == "+" else "minus"), fraction(b, d), alts("equals", "is"),
                    fraction(c, d)))


def f_range(r, i):
    a = r.randint(1, 400)
    b = a + r.randint(1, 400)
    return Form("Read pages", f"{a}-{b}", seq(cardinal(a), alts("to", "through"), cardinal(b)), "tonight")


def f_money_range(r, i):
    sign, many = r.choice([("$", "dollars"), ("£", "pounds"), ("€", "euros")])
    a = r.randint(2, 500)
    b = a + r.randint(1, 500)
    return Form("Seats cost", f"{sign}{a}-{sign}{b}",
                seq(cardinal(a), alts("", many), alts("to", "through"), cardinal(b), many), "each")


def f_pair(r, i):
    """Fixed pairs, and the shares of a split: "a 60-40 split", "split it 70-30" seventy thirty."""
    share = r.choice(range(15, 90, 5))
    if r.random() < 0.25:
        what = r.choice(["it", "them", "the bill", "the profits"])
        return Form("They", f"split {what} {share}-{100 - share}",
                    seq("split", what, cardinal(share), cardinal(100 - share)), "today")
    a, b, noun = r.choice([(50, 50, "chance"), (20, 20, "vision"), (24, 7, "service"), (share, 100 - share, "split")])
    return Form("It was", f"a {a}-{b} {noun}", seq("a", cardinal(a), cardinal(b), noun))


OPERATORS = {"+": alts("plus"), "-": alts("minus"), "*": alts("times"), "/": alts("divided by", "over")}


def operands(r, op):
    a, b = r.randint(1, 99), r.randint(1, 99)
    if op == "/":
        if r.random() < 0.3:
            # One digit over one: "9/3 = 3", "4/4 = 1".
            b = r.randint(1, 9)
            a = r.randint(1, 9 // b)
        a *= b
    return a, b


def f_arithmetic(r, i):
    op = r.choice("+-*/")
    a, b = operands(r, op)
    value = {"+": a + b, "-": a - b, "*": a * b, "/": a // b}[op]
    result = seq(SIGNS["-"], cardinal(-value)) if value < 0 else cardinal(value)
    blank = r.choice([" ", ""]) if op in "*/" else " "
    return Form("We know", f"{a}{blank}{op}{blank}{b} = {value}",
                seq(cardinal(a), OPERATORS[op], cardinal(b), alts("equals", "is"), result), "now")


def f_sum_verb(r, i):
    """A sum after a verb that asks for one: "Compute 8/4", "Calculate 3-2"."""
    verb = r.choice(["compute", "calculate", "evaluate", "work out"])
    op = "/-+*"[step(i, 4)]
    a, b = operands(r, op)
    blank = r.choice([" ", ""])
    return Form("Please", f"{verb} {a}{blank}{op}{blank}{b}", seq(verb, cardinal(a), OPERATORS[op], cardinal(b)),
                "now")


def clock(h, m):
    """An hour and minutes as said: 'seven', 'seven oh five', 'seven thirty'."""
    if m == 0:
        return seq(cardinal(h), alts("", "oclock"))
    if m < 10:
        return seq(cardinal(h), alts("oh", "zero"), cardinal(m))
    return seq(cardinal(h), cardinal(m))


def f_time(r, i):
    h, m = r.randint(1, 12), r.choice([0, r.randint(1, 9), r.randint(10, 59)])
    style = r.choice(["h:mm", "h.mm", "h mm"])
    mark, said = r.choice([("a.m.", "a m"), ("am", "a m"), ("AM", "a m"), ("p.m.", "p m"), ("pm", "p m"),
                           ("PM", "p m")])
    written = {"h:mm": f"{h}:{m:02d}", "h.mm": f"{h}.{m:02d}", "h mm": f"{h} {m:02d}"}[style]
    close = "" if r.random() < 0.5 and mark in ("am", "pm") and style != "h mm" else " "
    return Form("The bus leaves at", f"{written}{close}{mark}", seq(clock(h, m), said), "daily")


def f_oclock(r, i):
    h = r.randint(1, 12)
    return Form("Meet me at", f"{h} o'clock", seq(cardinal(h), "oclock"), "sharp")


def f_day_clock(r, i):
    """A day's clock: "19:57" nineteen fifty-seven, "07:05" (oh) seven oh five."""
    h, m = r.randint(0, 23), r.choice([r.randint(1, 9), r.randint(10, 59)])
    hour = seq(alts("", "oh", "zero"), alts("oh", "zero") if h == 0 else cardinal(h)) if h < 10 else cardinal(h)
    return Form("The train leaves at", f"{h:02d}:{m:02d}",
                seq(hour, alts("oh", "zero") if m < 10 else alts(""), cardinal(m)), "daily")


MONTHS = "January February March April May June July August September October November December".split()
DAYS = "Monday Tuesday Wednesday Thursday Friday Saturday Sunday".split()


def day_of_month(month, day):
    """'March 22' as said: March (the) twenty-second."""
    return seq(MONTHS[month - 1], alts("", "the"), alts(num2words(day, to="ordinal")))


def f_date(r, i):
    month, day, y = r.randint(1, 12), r.randint(1, 28), r.randint(1900, 2039)
    name = MONTHS[month - 1]
    style = r.choice(["mdy", "dmy", "iso", "slash", "span"])
    if style == "span":
        # Days of two months joined by a dash, spaced or not, names short or whole.
        later, last = r.randint(month, 12), r.randint(1, 28)
        short = r.random() < 0.5
        names = [(MONTHS[m - 1][:3] + "." if short and m != 5 else MONTHS[m - 1]) for m in (month, later)]
        dash = r.choice(["-", " - "])
        return Form("It runs", f"{names[0]} {day}{dash}{names[1]} {last}",
                    seq(day_of_month(month, day), alts("to", "through"), day_of_month(later, last)), "only")
    if style == "dmy":
        return Form("It opened on", f"{day} {name} {y}",
                    seq(alts("the", ""), alts(num2words(day, to="ordinal")), alts("of", ""), name, year(y)))
    written = {"mdy": f"{name} {day}, {y}", "slash": f"{month}/{day}/{y}", "iso": f"{y}-{month:02d}-{day:02d}"}[style]
    return Form("It opened on", written, seq(day_of_month(month, day), year(y)))


def f_weekday_date(r, i):
    """A date after a day's name, short or whole: "Sun 3/22", "Fri, 10/16", "Monday 4/13/2026"."""
    weekday, month, day = r.randrange(7), r.randint(1, 12), r.randint(1, 28)
    name = DAYS[weekday] if r.random() < 0.3 else DAYS[weekday][:3]
    comma = r.choice(["", ","])
    y = r.randint(1990, 2039)
    style = step(i, 4)
    written = [f"{month}/{day}", f"{month}/{day}", f"{month}/{day}/{y}", f"{MONTHS[month - 1]} {day}"][style]
    reading = seq(day_of_month(month, day), year(y)) if style == 2 else day_of_month(month, day)
    return Form("The game is", f"{name}{comma} {written}", seq(DAYS[weekday], reading), "at noon")


PHONE_WORDS = ["FLOWERS", "Flowers", "CONTACTS", "Plumber", "MATTRESS", "Doctors", "Lawyers"]


def f_phone(r, i):
    area, mid, last = r.randint(201, 989), r.randint(200, 999), f"{r.randint(0, 9999):04d}"
    style = r.choice(["dash", "paren", "dots", "toll", "word", "local"])
    if style == "local":
        # Seven digits after a word of calling, with a dash or a point.
        mark = r.choice(["-", "."])
        return Form("You can", f"call me at {mid}{mark}{last}", seq("call me at", digits(str(mid)), digits(last)),
                    "today")
    if style in ("toll", "word"):
        # A toll-free code: "800" eight hundred or digit by digit.
        toll = r.choice(["800", "888", "877", "866"])
        toll_said = digits(toll) if toll != "800" else alts("eight hundred", "eight oh oh", "eight zero zero")
        if style == "word":
            word = r.choice(PHONE_WORDS)
            return Form("Please", f"call 1-{toll}-{word}", seq("call one", toll_said, word), "today")
        return Form("Please", f"call 1-{toll}-{mid}-{last}", seq("call one", toll_said, digits(str(mid)),
                                                                 digits(last)), "today")
    written = {"dash": f"{area}-{mid}-{last}", "paren": f"({area}) {mid}-{last}",
               "dots": f"{area}.{mid}.{last}"}[style]
    return Form("Please", f"call {written}", seq("call", digits(str(area)), digits(str(mid)), digits(last)), "today")


SERVICES = ["211", "311", "411", "511", "611", "711", "811", "911", "999", "112", "111", "101"]


def f_phone_national(r, i):
    """Telephone numbers in other national forms: a trunk zero, groups joined by dashes, points or
    blanks, three-digit service numbers after a word of calling."""
    style = step(i, 4)
    if style == 0:
        verb, number = r.choice(["call", "dial", "ring"]), r.choice(SERVICES)
        return Form("Please", f"{verb} {number}", seq(verb, digits(number)), "now")
    if style == 1:
        # Three, three and four digits or three and four with blanks, any area code, after a word of calling.
        groups = [f"{r.randint(100, 999)}", f"{r.randint(0, 999):03d}", f"{r.randint(0, 9999):04d}"]
        if r.random() < 0.3:
            groups = [f"{r.randint(200, 999)}", f"{r.randint(0, 9999):04d}"]
        return Form("Please", "call " + " ".join(groups), seq("call", *[digits(g) for g in groups]), "now")
    # A trunk zero: 3-3-4, 4-3-4, 3-4-4, 5-6, 2-4-4 digits joined by dashes, points or blanks, pairs
    # with blanks; a two-digit trunk code in parentheses.
    sizes = r.choice([(3, 3, 4), (4, 3, 4), (3, 4, 4), (5, 6), (2, 4, 4), (2, 2, 2, 2, 2)])
    groups = ["0" + "".join(str(r.randint(1, 9)) for _ in range(sizes[0] - 1))]
    groups += ["".join(str(r.randint(0, 9)) for _ in range(n)) for n in sizes[1:]]
    groups[1] = str(r.randint(1, 9)) + groups[1][1:]
    mark = r.choice(["-", ".", " "] if sizes[0] > 2 else ["-", " "]) if len(groups) == 3 else " "
    written = mark.join(groups)
    if sizes == (2, 4, 4) and r.random() < 0.3:
        written = f"({groups[0]}) {groups[1]} {groups[2]}"
    reading = seq(*[digits(g) for g in groups])
    if style == 2:
        return Form("Please", f"call {written}", seq("call", reading), "now")
    return Form("Our number is", written, reading, "today")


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


def f_unit(r, i):
    style = r.choice(["apart", "close", "hyphen"])
    short, one, many = r.choice(HYPHENATED if style == "hyphen" else UNITS)
    n = not_service(r.randint(1, 999))
    if style == "hyphen":
        return Form("They bought", f"a {n}-{short} model", seq("a", cardinal(n), one, "model"))
    written = f"{n} {short}" if style == "apart" else f"{n}{short}"
    return Form("It was", written, seq(cardinal(n), plural(n, one, many)), "in all")


FORMS = [f_cardinal, f_decimal, f_signed, f_dollars, f_pounds, f_euros, f_sign_after, f_signed_money, f_yen,
         f_scaled_money, f_percent, f_ordinal, f_fraction, f_fraction_sum, f_range, f_money_range, f_pair,
         f_arithmetic, f_sum_verb, f_time, f_oclock, f_day_clock, f_date, f_weekday_date, f_phone, f_phone_national,
         f_unit]


# ------------------------------------------------------------ codes, dates and numbers that name
# Drawn from a source of their own (number_readings_check.py), so the forms above keep their draws.

def characters(text):
    """A code said by its characters: digits one by one, a letter by its name."""
    slots = []
    for c in text:
        slots += digits(c) if c.isdigit() else alts(c.lower())
    return slots


def f_orcid(r, i):
    """An ORCID iD or an ISNI: four groups of four digits joined by dashes or blanks, the last may end in the
    check letter X."""
    groups = ["0000", f"000{r.randint(1, 3)}"] + [f"{r.randint(0, 9999):04d}" for _ in range(2)]
    if r.random() < 0.3:
        groups[3] = groups[3][:3] + "X"
    mark = "-" if r.random() < 0.7 else " "
    return Form("The author record", mark.join(groups), seq(*[characters(g) for g in groups]), "is on file")


COUNCILS = ["AH", "BB", "EP", "ES", "MR", "NE", "ST"]


def f_grant_code(r, i):
    """A research council's grant code: "EP/T517793/1" E P slash T five one seven seven nine three slash one."""
    council, letter = r.choice(COUNCILS), r.choice("KLMNPRSTVWXY")
    number, part = f"{r.randint(0, 999999):06d}", str(r.randint(1, 3))
    return Form("Funding came from", f"{council}/{letter}{number}/{part}",
                seq(characters(council), "slash", characters(letter + number), "slash", characters(part)), "in full")


def day_first(day, month, y):
    """'31/03/2026' as said: the thirty-first of March, twenty twenty-six."""
    return seq(alts("the", ""), alts(num2words(day, to="ordinal")), alts("of", ""), MONTHS[month - 1], year(y))


def f_day_first_dates(r, i):
    """A day-first date fixes the order of the date after it, in its sentence or the next: "31/03/2026 and
    07/04/2026" the seventh of April; of the date before it in its sentence too."""
    y = r.randint(1990, 2039)
    first, later = (r.randint(13, 28), r.randint(1, 12)), (r.randint(1, 12), r.randint(1, 12))
    link, said = [(" and ", "and"), (" or ", "or"), (" to ", "to"), (" - ", "to"), (", ", ""), (". Then ", "then")][step(i, 6)]
    if said and said != "then" and r.random() < 0.3:
        # Before its own sentence is read the text has not told the order yet.
        first, later = later, first
    written = f"{first[0]:02d}/{first[1]:02d}/{y}{link}{later[0]:02d}/{later[1]:02d}/{y}"
    return Form("The hearings were", written,
                seq(day_first(first[0], first[1], y), alts(said, "through") if said == "to" else alts(said),
                    day_first(later[0], later[1], y)), "in all")


def f_dotted_date(r, i):
    """A date year first with points: "2026.03.14" March fourteenth, twenty twenty-six."""
    month, day, y = r.randint(1, 12), r.randint(1, 28), r.randint(1990, 2039)
    return Form("It opened on", f"{y}.{month:02d}.{day:02d}", seq(day_of_month(month, day), year(y)))


TEXTBOOK_PHONES = ["123 456 7890", "555 123 4567", "555 867 5309"]


def f_phone_blanks(r, i):
    """Three, three and four digits with blanks and no word of calling: "212 555 0187"."""
    if step(i, 2):
        written = r.choice(TEXTBOOK_PHONES)
    else:
        written = f"{r.randint(200, 999)} {r.randint(200, 999)} {r.randint(0, 9999):04d}"
    return Form("Our number is", written, seq(*[digits(g) for g in written.split()]), "today")


VANITY_WORDS = ["FLOWERS", "CONTACTS", "GO-FEDEX", "CASH-NOW", "MY-CLAIM", "Plumber", "Doctors"]


def f_vanity(r, i):
    """A toll-free code, then letters read as the words they spell: "800-GO-FEDEX", "1-888-MY-CLAIM"."""
    toll = r.choice(["800", "888", "877", "866", "855", "844", "833"])
    toll_said = alts("eight hundred", "eight oh oh", "eight zero zero") if toll == "800" else digits(toll)
    word, one = r.choice(VANITY_WORDS), step(i, 2)
    return Form("Please", f"call {'1-' if one else ''}{toll}-{word}",
                seq("call", "one" if one else "", toll_said, word.replace("-", " ")), "today")


def f_karat(r, i):
    """Gold's carats written "kt" after a number: "18kt gold" eighteen karat gold, "14 kt"."""
    n = r.choice([9, 10, 14, 18, 22, 24])
    blank, gold = r.choice(["", " "]), r.choice(["gold", "white gold", ""])
    return Form("The ring is", f"{n}{blank}kt {gold}".strip(), seq(cardinal(n), "karat", gold), "and new")


NAMING_FORMS = [f_orcid, f_grant_code, f_day_first_dates, f_dotted_date, f_phone_blanks, f_vanity, f_karat]
