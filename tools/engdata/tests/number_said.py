"""What a person says for written numbers, and the numbers number_forms.py draws.

Readings are spelled by num2words (Debian's python3-num2words), never by the
engine's rules. A reading is a list of slots; a slot is a list of
alternatives, each a tuple of words (lower case, hyphens and apostrophes
taken out).
"""
import re
import sys

try:
    from num2words import num2words
except ImportError:
    sys.exit("number_readings_check: python3-num2words is missing (scripts/install-deps.sh installs it)")

DIGITS = "zero one two three four five six seven eight nine".split()


# ------------------------------------------------------------ readings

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


def fraction(n, d):
    """'3/4' three quarters, three fourths or three over four; 'a half'."""
    one = {2: "half", 4: "quarter"}.get(d, num2words(d, to="ordinal"))
    many = {2: "halves", 4: "quarters"}.get(d, one + "s")
    texts = [f"{num2words(n)} {plural(n, one, many)}", f"{num2words(n)} over {num2words(d)}"]
    if n == 1:
        texts.append(f"a {one}")
    if d == 4:
        texts.append(f"{num2words(n)} {plural(n, 'fourth', 'fourths')}")
    return alts(*texts)


# ------------------------------------------------------------ numbers drawn on purpose

def group(n):
    return f"{n:,}"


def not_service(n):
    """"911" before a count's noun is the service number, by design ("911 calls")."""
    return 912 if n == 911 else n


def step(i, kinds):
    """The kind drawn on purpose in round i: it steps every eight rounds, so that every kind meets
    every frame (the check sets round i's form k in frame (i + k) mod 8)."""
    return (i // 8) % kinds


def power(i, top):
    """An exact power of ten or a digit times one, the scale stepping with the round: 100 ... 10**top."""
    k = 2 + i % (top - 1)
    return (1 if i % 2 else 1 + i % 9) * 10**k


def zero_groups(r, i, top):
    """A number with groups of three that are all zeros: 1,000,005, 7,000,300,000."""
    count = 2 + i % (top // 3 - 1)
    groups = [r.randint(1, 999)] + [0 if r.random() < 0.6 else r.randint(1, 999) for _ in range(count - 1)]
    if all(g == 0 for g in groups[1:-1]) and count > 2:
        groups[-1] = groups[-1] or r.randint(1, 999)
    return int("".join(f"{g:03d}" for g in groups))


def count(r, i, top=15):
    """Any size, exact powers and all-zero groups at every scale up to 10**top."""
    pick = step(i, 4)
    if pick == 1:
        return power(i, top)
    if pick == 2:
        return zero_groups(r, i, top)
    low, high = r.choice([(0, 99), (100, 9999), (10**4, 10**7), (10**7, 10**12), (10**12, 10**15)][:top // 3 + 1])
    return not_service(r.randint(low, min(high, 10**top)))


def money_amount(r, i):
    return not_service(r.choice([r.randint(0, 9), r.randint(10, 999), r.randint(1000, 99999),
                                 power(i, 9), zero_groups(r, i, 9)]))
