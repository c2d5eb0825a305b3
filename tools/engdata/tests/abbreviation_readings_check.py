#!/usr/bin/python3
"""Every entry of the front end's abbreviation table, read in the frames it stands in.

    abbreviation_readings_check.py READER KIT [--rules FILE] [--show]

The entries come from the table itself (READER -A: key, expansion, the
pattern table it shares, the case and the place its patterns take it in,
the other words its patterns put in its place). What each means comes from
sources apart from the table (abbreviation_oracles.py): units from pint's
unit registry, states and country codes from pycountry, days and months
from the calendar, the rest from data/abbreviation_meanings.txt, written
by hand; acronyms said as words are compared by sound with a respelling.
An entry whose expansion is not what its source says, or that no source
knows, fails.

Each entry gets the class more than half of its pattern table's members
name by their expansions (days, months, units, titles, names' endings,
street words, directions, states, references before a number; the rest)
and is written in that class's frames: alone, ending a sentence, before a
number, after a colon, in a range ("Mon.-Fri.", "Fri. to Sat.", "3-5 kg"),
in lower case, after a house number, before a ZIP code, before a name.
READER reads every frame with KIT; the words said must be the frame's with
the entry's meaning (singular or plural as the number asks).

Only the contexts the table names excuse a frame: an entry no pattern takes
in lower case (or only in case-blind input) is not written so; one whose
patterns all ask for a number mode reads no ordinary text and is left out;
an entry of the rest whose every pattern asks for words around it (a number
after "Rte", a name after "Hon.") is left out, as are names and spelled
forms (its expansion not a lower-case word). Any difference fails (exit 1)
and is printed with the words said.
"""
import argparse
import collections
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from number_readings_check import matches, said_words, shown  # noqa: E402
from number_said import alts, seq, words  # noqa: E402
from abbreviation_oracles import expected  # noqa: E402

DAYS = "monday tuesday wednesday thursday friday saturday sunday".split()
MONTHS = ("january february march april may june july august september october november "
          "december").split()
DIRECTIONS = "north south east west northeast northwest southeast southwest".split()
STATES = {"alabama", "alaska", "arizona", "arkansas", "california", "colorado", "connecticut", "delaware",
          "florida", "georgia", "hawaii", "idaho", "illinois", "indiana", "iowa", "kansas", "kentucky",
          "louisiana", "maine", "maryland", "massachusetts", "michigan", "minnesota", "mississippi",
          "missouri", "montana", "nebraska", "nevada", "new hampshire", "new jersey", "new mexico", "new york",
          "north carolina", "north dakota", "ohio", "oklahoma", "oregon", "pennsylvania", "rhode island",
          "south carolina", "south dakota", "tennessee", "texas", "utah", "vermont", "virginia", "washington",
          "west virginia", "wisconsin", "wyoming", "puerto rico"}
TITLES = {"mister", "missus", "doctor", "doctors", "professor", "captain", "colonel", "general", "governor",
          "lieutenant", "senator", "senators", "representative", "representatives", "reverend", "father",
          "president", "commander", "major", "sargeant", "madame", "mesdames", "mademoiselle",
          "mesdemoiselles", "messieurs", "monsieur", "maitres", "saint"}
SUFFIXES = {"junior", "senior", "esquire"}
# The street kinds of postal addresses.
STREETS = {"avenue", "road", "street", "drive", "boulevard", "lane", "place", "court", "parkway", "highway",
           "freeway", "expressway", "turnpike", "terrace", "circle", "plaza", "trail", "path", "pike", "route",
           "beach", "building", "bridge", "canyon", "center", "course", "crossing", "causeway", "field",
           "fields", "ferry", "gateway", "grounds", "harbor", "heights", "hills", "hollow", "junction",
           "junctions", "landing", "meadows", "orchard", "ridge", "rapids", "summit", "trace", "vineyard",
           "valley", "woods"}
REFERENCES = {"chapter", "figure", "number", "page", "room", "volume", "article", "paragraph", "episode"}


# The frames of days and months: the words before one ending a sentence,
# before one and a number, the number and what is said for it, the word
# before a range, and the range's other ends (the first that is not the
# entry's own); after a colon, the first word of the first.
CALENDAR = {
    "day": ("Closed", "Open", "9 to 5", alts("nine to five"), "Open", [("Fri.", "friday"), ("Mon.", "monday")]),
    "month": ("Due in", "Due", "5", alts("five", "fifth", "the fifth"), "From",
              [("Dec.", "december"), ("Jan.", "january")]),
}


def forms(expansion):
    """(singular, plural) words of an expansion: "kilometer:s" kilometer, kilometers."""
    one = expansion.replace(":es", "").replace(":s", "").replace("_", " ")
    many = expansion.replace(":es", "es").replace(":s", "s").replace("_", " ")
    return one, many


def kind_of(expansion):
    one = forms(expansion)[0].lower()
    if one in DAYS:
        return "day"
    if one in MONTHS:
        return "month"
    if one in DIRECTIONS:
        return "direction"
    if one in STATES:
        return "state"
    if one in TITLES:
        return "title"
    if one in SUFFIXES:
        return "suffix"
    if one in STREETS:
        return "street"
    if one in REFERENCES:
        return "reference"
    if (":s" in expansion or ":es" in expansion) and all(len(part) > 1 for part in one.split()):
        return "unit"
    return ""


def classes(entries):
    """An entry's class: the one more than half of its pattern table's members name."""
    votes = collections.defaultdict(collections.Counter)
    for key, expansion, group, _, _, _ in entries:
        kind = kind_of(expansion)
        if kind:
            votes[group][kind] += 1
    sizes = collections.Counter(group for _, _, group, _, _, _ in entries)
    named = {group: kind for group, counted in votes.items() for kind, n in counted.most_common(1)
             if 2 * n > sizes[group]}
    return {key: named.get(group, "") for key, _, group, _, _, _ in entries}


def said_as(entry, count=None):
    """The slot of what an entry may be said as: its meaning from a source apart from the table where one
    knows it in words (ORACLES), else its expansion or a word its patterns give."""
    key, expansion, _, _, _, others = entry
    plural = count is not None and count != 1
    if key in ORACLES and ORACLES[key][0] != "~":
        return alts(*ORACLES[key][1 if plural else 0], *RESPELLED.get(key, ())[:1])
    one, many = forms(expansion)
    texts = [many if plural else one]
    texts += [forms(other)[0 if count == 1 else 1] for other in others]
    return alts(*texts)


def frames(entry, kind, abbr, lower):
    """(written text, reading) of an entry in its class's frames; abbr is the key as written."""
    one = forms(entry[1])[0].lower()
    e = said_as(entry)
    if kind in CALENDAR:
        end_lead, number_lead, number, number_said, range_lead, partners = CALENDAR[kind]
        # The range's other end: the first partner unless it is the entry's own.
        second, second_said = next(p for p in partners if p[1] != one)
        found = [(f"{abbr}.", e), (f"{end_lead} {abbr}.", seq(end_lead.lower(), e)),
                 (f"{number_lead} {abbr}. {number}.", seq(number_lead.lower(), e, number_said)),
                 (f"{end_lead.split()[0]}: {abbr}.", seq(end_lead.split()[0].lower(), e)),
                 (f"{range_lead} {abbr}.-{second}", seq(range_lead.lower(), e, alts("to", "through"), second_said)),
                 (f"{range_lead} {second} to {abbr}.", seq(range_lead.lower(), second_said, "to", e))]
        if lower:
            found.append((f"{end_lead} {abbr.lower()}.", seq(end_lead.lower(), e)))
        return found
    if kind == "unit":
        key = entry[0]
        many, single = said_as(entry, 5), said_as(entry, 1)
        found = [(f"It was 5 {key}.", seq("it was five", many)),
                 (f"It was 5{key}.", seq("it was five", many)),
                 (f"Size: 5 {key}", seq("size five", many)),
                 (f"It was 3-5 {key}.", seq("it was three to five", many))]
        if ":s" in entry[1] or ":es" in entry[1]:
            found.append((f"It was 1 {key}.", seq("it was one", single)))
        return found
    if kind == "title":
        found = [(f"{abbr}. Smith spoke.", seq(e, "smith spoke")), (f"Call {abbr}. Smith.", seq("call", e, "smith")),
                 (f"To: {abbr}. Smith", seq("to", e, "smith"))]
        if lower:
            found.append((f"Call {abbr.lower()}. Smith.", seq("call", e, "smith")))
        return found
    if kind == "suffix":
        return [(f"John Smith {abbr}. spoke.", seq("john smith", e, "spoke")),
                (f"Call John Smith {abbr}.", seq("call john smith", e))]
    if kind == "street":
        found = [(f"Go to 12 Elm {abbr}. now.", seq("go to twelve elm", e, "now")),
                 (f"It is on Elm {abbr}.", seq("it is on elm", e)),
                 (f"Address: 12 Elm {abbr}.", seq("address twelve elm", e))]
        if lower:
            found.append((f"It is on Elm {abbr.lower()}.", seq("it is on elm", e)))
        return found
    if kind == "direction":
        if len(abbr) > 1:
            return [(f"Go to 12 {abbr} Main St. now.", seq("go to twelve", e, "main street now"))]
        # A compass letter with its period reads so with no house number too.
        found = [(f"Go to 12 {abbr}. Main St. now.", seq("go to twelve", e, "main street now")),
                 (f"It is on {abbr}. Main St.", seq("it is on", e, "main street"))]
        if lower:
            found.append((f"It is on {abbr.lower()}. Main St.", seq("it is on", e, "main street")))
        return found
    if kind == "state":
        written = abbr if len(abbr) == 2 else abbr + "."
        return [(f"Write to Salem, {written} 89501 now.", seq("write to salem", e, "eight nine five zero one now"))]
    if kind == "reference":
        found = [(f"See {abbr}. 5 now.", seq("see", e, "five now")), (f"Ref: {abbr}. 5", seq("ref", e, "five"))]
        if lower:
            found.append((f"See {abbr.lower()}. 5 now.", seq("see", e, "five now")))
        return found
    # The rest: opening a sentence and inside one (alone, it ends a clause,
    # where the rules may read it otherwise: "VAT incl." included).
    found = [(f"{abbr}. was here.", seq(e, "was here")), (f"See {abbr}. now.", seq("see", e, "now"))]
    if lower:
        found.append((f"See {abbr.lower()}. now.", seq("see", e, "now")))
    return found


# Each entry's words from a source apart from the table, where one knows it.
ORACLES = {}
# Where the table spells a word otherwise, the spelling and why. The three
# acronyms' respellings read otherwise through the letter rules ("naez" /nez/),
# but the dictionary's word is said before the table's expansion.
RESPELLED = {"sgt": ("sargeant", "sergeant spelled as said"),
             "nasdaq": ("naez dac", "the dictionary's NASDAQ is said"),
             "awacs": ("aewacks", "the dictionary's AWACS is said"),
             "lilco": ("lilcow", "the dictionary's LILCO is said")}


def table_words(text):
    """An expansion's words as said: "n_double_A$C_c_p" n double a c p, "PHD" p h d, "A&P" a and p."""
    text = text.replace("$C", "").replace("&", " and ").replace("_", " ")
    return " ".join(" ".join(w) if w.isupper() else w for w in words(re.sub(r"\b([A-Z]{2,})\b",
                                                                               lambda m: " ".join(m[1]), text)))


def against_oracles(entries, kinds):
    """The entries whose expansion is not what a source apart from the table says it means, or that no
    source knows; and (key, expansion, respelling) of those to compare by sound."""
    wrong, sounds = [], []
    for key, expansion, _, _, _, others in entries:
        said = expected(key, kinds[key])
        if said is None:
            wrong.append("NONE  %-6s no source apart from the table says what it means (%r)" % (key, expansion))
            continue
        ORACLES[key] = said
        if said[0] == "~":
            # The table's respelling read as words sounds like the list's.
            if table_words(expansion) != RESPELLED.get(key, ("",))[0]:
                sounds.append((key, table_words(expansion), said[1]))
            continue
        # An entry whose expansion goes unused is said as its patterns' words.
        ones, many = ({table_words(w) for w in said[k]} for k in (0, 1))
        meant = ones | many | set(RESPELLED.get(key, ())[:1])
        if expansion.startswith("["):
            mismatch = any(table_words(forms(other)[0]) not in meant for other in others)
        else:
            one, many_said = (table_words(w) for w in forms(expansion))
            # A unit's plural is the source's (after a number); a word's either form.
            mismatch = (one not in meant or many_said not in many) if ones != many else not {one, many_said} & meant
        if mismatch:
            wrong.append("WRONG %-6s the table says %r; %s" % (key, expansion, " / ".join(dict.fromkeys(
                said[0] + said[1]))))
    return wrong, sounds


def sound(line):
    """The phonemes of the words between a frame's first and last, without stress or syllables."""
    phonemes = re.findall(r"\S+ /([^/]*)/", line)[1:-1]
    return re.sub(r"[-\"',. ]", "", "".join(phonemes)).replace("^", "&")


def cases(entries):
    kinds = classes(entries)
    found = []
    for entry in entries:
        key, expansion, _, case, where, _ = entry
        kind = kinds[key]
        if "[" in expansion or "." in key or case == "mode":
            continue
        # The rest: words the table puts anywhere (names and spelled forms
        # read by the letters' and the names' rules are not its expansions).
        if not kind and (where != "anywhere" or not re.fullmatch(r"[a-z_']+", expansion)):
            continue
        # As the table takes it: a capital, or all capitals ("NE"); states' codes in capitals.
        abbr = key[:1].upper() + key[1:] if case != "capitals" else key.upper()
        if kind == "state" and len(key) == 2:
            abbr = key.upper()
        if kind == "reference" and len(key) == 1:
            abbr = key  # "p. 5": a capital letter alone is an initial
        for text, reading in frames(entry, kind, abbr, case == "any"):
            found.append((key, kind or "rest", text, reading))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("reader")
    parser.add_argument("kit")
    parser.add_argument("--rules", default="", help="a pattern-rule source to read with instead of the kit's")
    parser.add_argument("--show", action="store_true", help="print every frame and the words said")
    args = parser.parse_args()
    listing = subprocess.run([args.reader, "-A"], stdout=subprocess.PIPE, check=True).stdout.decode("latin-1")
    entries = []
    for line in listing.splitlines():
        key, expansion, group, case, where, others = line.split("\t")
        entries.append((key, expansion, group, case, where, [o for o in others.split("|") if o]))
    wrong, sounds = against_oracles(entries, classes(entries))
    checked = cases(entries)
    heard = [f"See {text} now." for _, written, respelling in sounds for text in (written, respelling)]
    data = "".join(text + "\n" for text in [text for _, _, text, _ in checked] + heard).encode("utf-8")
    command = [args.reader, args.kit] + (["-r", args.rules] if args.rules else []) + ["-u"]
    out = subprocess.run(command, input=data, stdout=subprocess.PIPE, check=True)
    lines = out.stdout.decode("latin-1").split("\n")
    if len(lines) < len(checked) + len(heard):
        sys.exit("abbreviation_readings_check: the reader gave %d lines for %d frames" % (len(lines),
                                                                                         len(checked) + len(heard)))
    for k, (key, written, respelling) in enumerate(sounds):
        table, meant = (sound(line) for line in lines[len(checked) + 2 * k:len(checked) + 2 * k + 2])
        if table != meant or not table:
            wrong.append("WRONG %-6s %r sounds /%s/; %r /%s/" % (key, written, table, respelling, meant))
    for line in wrong:
        print(line)
    failed = collections.Counter()
    for (key, kind, text, reading), line in zip(checked, lines):
        said = said_words(line)
        ok = matches(said, reading)
        failed[kind] += not ok
        if not ok or args.show:
            print("%s %-9s %-6s %s\n     said: %s\n   person: %s" % ("ok  " if ok else "DIFF", kind, key, text,
                                                                    " ".join(said), shown(reading)))
    framed = collections.Counter(kind for _, kind, _, _ in checked)
    print("abbreviation readings: %d of %d frames as their meanings say (%d entries, %d of them framed); %s"
          % (len(checked) - sum(failed.values()), len(checked), len(entries),
             len({key for key, _, _, _ in checked}),
             ", ".join("%s %d/%d" % (kind, framed[kind] - failed[kind], framed[kind]) for kind in sorted(framed))))
    print("abbreviation meanings: %d of %d entries known apart from the table (pint, pycountry, calendar, "
          "abbreviation_meanings.txt), %d of them by sound; %d wrong or unknown"
          % (len(ORACLES), len(entries), len(sounds), len(wrong)))
    return 1 if sum(failed.values()) or wrong else 0


if __name__ == "__main__":
    sys.exit(main())
