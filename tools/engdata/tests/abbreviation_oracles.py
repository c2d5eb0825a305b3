"""What an abbreviation of the front end's table means, from sources apart from the table.

Units from pint's unit registry (Debian's python3-pint), states from
pycountry's subdivisions of the United States and country codes from its
countries (python3-pycountry), days and months from Python's calendar,
the rest from data/abbreviation_meanings.txt, written by hand.
expected(key, kind) gives the words a person says, or None where no
source here knows the key.
"""
import calendar
import os
import sys

try:
    import pint
    import pycountry
except ImportError as missing:
    sys.exit("abbreviation_readings_check: %s is missing (scripts/install-deps.sh installs python3-pint and "
             "python3-pycountry)" % missing.name)

# The symbol pint knows each unit key by, in pint's case ("mb" is MB, pint's
# "mb" a millibarn).
UNIT_SYMBOLS = {
    "cl": "cL", "cm": "cm", "cwt": "cwt", "db": "dB", "deg": "deg", "degs": "deg", "dl": "dL", "dm": "dm",
    "dwt": "dwt", "gal": "gal", "gals": "gal", "gb": "GB", "gbit": "Gbit", "gbits": "Gbit", "gbps": "Gbit/s",
    "gbyte": "GB", "gbytes": "GB", "ghz": "GHz", "g": "g", "ha": "ha", "hr": "hr", "hrs": "hr", "hz": "Hz",
    "kb": "kB", "kbit": "kbit", "kbits": "kbit", "kbps": "kbit/s", "kbyte": "kB", "kbytes": "kB", "kcal": "kcal",
    "kg": "kg", "khz": "kHz", "km": "km", "kms": "km", "kph": "kph", "kw": "kW", "kwh": "kWh", "l": "L", "lb": "lb",
    "lbs": "lb", "lbt": "lbt", "ly": "ly", "mb": "MB", "mbit": "Mbit", "mbits": "Mbit", "mbps": "Mbit/s",
    "mbyte": "MB", "mbytes": "MB", "mcg": "µg", "mg": "mg", "mhz": "MHz", "min": "min", "mins": "min", "ml": "mL",
    "msec": "ms", "msecs": "ms", "ms": "ms", "oz": "oz", "ozs": "oz", "qt": "qt", "sec": "s", "secs": "s",
    "tb": "TB", "tbsp": "tbsp", "tsp": "tsp", "yd": "yd", "yds": "yd", "yr": "yr", "yrs": "yr", "in": "in",
    "m": "m", "mi": "mi", "mm": "mm", "wk": "week", "wks": "week", "gm": "g", "ac": "acre", "kib": "KiB",
    "mib": "MiB", "gib": "GiB", "tib": "TiB", "cal": "cal", "mph": "mph", "kmh": "km/h",
}
# Where pint reads a key otherwise or not at all, the unit meant and why.
UNIT_EXCEPTIONS = {
    "fps": (("frame per second", "frames per second"), "in video a rate of frames; pint's fps is feet per second"),
    "doz": (("dozen", "dozen"), "a count, not in pint"),
    "dozs": (("dozens", "dozens"), "a count, not in pint"),
    "yo": (("year old", "year old"), "an age, not in pint, said as a noun or before one whatever the number "
                                      "(\"my 2yo\", \"a 5-yo boy\" two year old)"),
}
# Unit words the same in the plural.
INVARIABLE = {"hertz", "kilohertz", "megahertz", "gigahertz"}
IRREGULAR = {"foot": "feet", "inch": "inches"}

# The traditional abbreviations of states beside their postal codes.
STATE_ABBREVIATIONS = {
    "ala": "AL", "ariz": "AZ", "ark": "AR", "calif": "CA", "colo": "CO", "conn": "CT", "del": "DE", "fla": "FL",
    "ill": "IL", "kan": "KS", "mass": "MA", "mich": "MI", "minn": "MN", "miss": "MS", "mont": "MT", "neb": "NE",
    "nb": "NE", "nev": "NV", "okla": "OK", "ore": "OR", "tenn": "TN", "w.va": "WV", "wis": "WI", "wyo": "WY",
    "alaska": "AK", "hawaii": "HI", "idaho": "ID", "iowa": "IA", "maine": "ME", "ohio": "OH", "texas": "TX",
    "utah": "UT",
}

# Country codes said letter by letter.
COUNTRY_CODES = {"us", "usa"}

MEANINGS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "abbreviation_meanings.txt")

_registry = pint.UnitRegistry()


def _meanings():
    found = {}
    try:
        with open(MEANINGS_FILE, encoding="utf-8") as lines:
            for line in lines:
                if line.strip() and not line.startswith("#"):
                    key, said = line.rstrip("\n").split(" ", 1)
                    found[key] = said
    except OSError as error:
        sys.exit("abbreviation_readings_check: the list of meanings is missing: %s" % error)
    return found


MEANINGS = _meanings()


def _plural(name):
    words = name.split()
    at = words.index("per") - 1 if "per" in words else len(words) - 1
    word = words[at]
    if word not in INVARIABLE:
        word = IRREGULAR.get(word, word + ("es" if word.endswith(("s", "z", "ch", "sh", "x")) else "s"))
    return " ".join(words[:at] + [word] + words[at + 1:])


def unit(key):
    if key in UNIT_EXCEPTIONS:
        return UNIT_EXCEPTIONS[key][0]
    if key not in UNIT_SYMBOLS:
        return None
    name = str(_registry.parse_units(UNIT_SYMBOLS[key])).replace(" / ", " per ").replace("_", " ")
    return name, _plural(name)


def state(key):
    code = STATE_ABBREVIATIONS.get(key, key.upper() if len(key) == 2 else None)
    found = pycountry.subdivisions.get(code="US-" + code) if code else None
    return (found.name.lower(),) * 2 if found else None


def calendar_name(key):
    """A day's or month's name whose first letters, or letters in order from its first, the key is."""
    names = [n.lower() for n in list(calendar.day_name) + list(calendar.month_name)[1:]]

    def fits(name):
        rest = iter(name)
        return name[0] == key[0] and all(c in rest for c in key)
    found = [n for n in names if fits(n)]
    return (found[0],) * 2 if len(found) == 1 else None


def country(key):
    found = pycountry.countries.get(**{"alpha_%d" % len(key): key.upper()}) if key in COUNTRY_CODES else None
    return (" ".join(key),) * 2 if found else None


def expected(key, kind):
    """The words a person says for a key of a class: ([singular ...], [plural ...]), ("~", a respelling
    to compare by sound), or None."""
    if key in UNIT_SYMBOLS or key in UNIT_EXCEPTIONS:
        said = unit(key)
        return [said[0]], [said[1]]
    said = None
    if kind == "state" or key in STATE_ABBREVIATIONS:
        said = state(key)
    elif kind in ("day", "month"):
        said = calendar_name(key)
    elif key in COUNTRY_CODES:
        said = country(key)
    if said:
        return [said[0]], [said[1]]
    if key in MEANINGS:
        if MEANINGS[key].startswith("~"):
            return "~", MEANINGS[key][1:]
        alternatives = MEANINGS[key].split("|")
        return alternatives, alternatives
    return None
