"""Numbers whose reading a word beside them decides, drawn for number_readings_check.py.

Odds after each of their leads or before "to win" and "fav", marks over a
total after each word of marking, signed grades before each end a grade
takes, scripture references by each abbreviated book, and the written
forms of records, camera notes, chord sheets and labels. The leads, ends
and books are listed here, apart from the rules, and each round draws one
of each kind; the readings are num2words', as number_forms.py's are.
"""
from number_forms import Form
from number_said import alts, cardinal, num2words, ordinal, seq, year

ODDS_LEADS = [("@", "at"), ("odds", "odds"), ("odds of", "odds of"), ("SP", "s p"), ("backed at", "backed at")]
ODDS_TAILS = [("to win", "to win"), ("fav", "favorite")]
MARK_LEADS = ["scored", "score", "scores", "mark", "marks", "got", "exam", "test", "tests", "quiz", "paper"]
# A grade's end: what stands after its sign, and what is said.
GRADE_ENDS = [(" in French", "in french"), ("; B", "b"), (", B", "b"), (" | B", "b"), (" (target B)", "target b")]
BOOKS = {"Gen.": "genesis", "Exod.": "exodus", "Lev.": "leviticus", "Deut.": "deuteronomy", "Judg.": "judges",
         "Neh.": "nehemiah", "Esth.": "esther", "Ps.": "psalm", "Prov.": "proverbs", "Eccl.": "ecclesiastes",
         "Isa.": "isaiah", "Jer.": "jeremiah", "Ezek.": "ezekiel", "Hos.": "hosea", "Obad.": "obadiah",
         "Hab.": "habakkuk", "Zeph.": "zephaniah", "Zech.": "zechariah", "Mk.": "mark", "Lk.": "luke", "Jn.": "john",
         "Eph.": "ephesians", "Heb.": "hebrews", "Jas.": "james", "Matt.": "matthew", "Rom.": "romans",
         "Gal.": "galatians", "Col.": "colossians", "Rev.": "revelation", "Mt.": "matthew", "Josh.": "joshua"}
NUMBERED_BOOKS = {"Sam.": "samuel", "Kgs.": "kings", "Chron.": "chronicles", "Cor.": "corinthians",
                  "Thess.": "thessalonians", "Tim.": "timothy", "Pet.": "peter", "Jn.": "john"}
BOOK_ORDINALS = [("1", "first"), ("2", "second"), ("3", "third"), ("I", "first"), ("II", "second"), ("III", "third")]
MONTHS = "January February March April May June July August September October November December".split()


def pick(r, i, items):
    """Round i steps through the items, so that a few rounds draw every one."""
    return items[(i + r.randrange(2)) % len(items)]


def f_odds(r, i):
    n, d = r.randint(1, 40), r.randint(1, 12)
    odds = seq(cardinal(n), "to", cardinal(d))
    if i % 3 == 2:
        written, said = pick(r, i, ODDS_TAILS)
        return Form("Red Rum at", f"{n}/{d} {written}", seq(odds, said), "today")
    written, said = pick(r, i, ODDS_LEADS)
    return Form("", f"{written} {n}/{d}", seq(said, odds), "today")


def f_mark(r, i):
    d = r.choice([r.randint(5, 9), r.randint(10, 100)])
    n = r.randint(0, d)
    lead = pick(r, i, MARK_LEADS)
    return Form("", f"{lead} {n}/{d}", seq(lead, cardinal(n), "out of", cardinal(d)), "today")


def f_grade(r, i):
    letter, sign = r.choice("ABCDEF"), r.choice("+-")
    said = seq(letter.lower(), "plus" if sign == "+" else "minus")
    end, end_said = pick(r, i, GRADE_ENDS)
    if i % 4 == 3:
        return Form("She got", f"{letter}{sign}/{letter}{sign}{end}", seq(said, "or", said, end_said), "again")
    return Form("She got", f"{letter}{sign}{end}", seq(said, end_said), "again")


def f_reference(r, i):
    chapter, verse = r.randint(1, 150), r.randint(1, 99)
    span = r.random() < 0.5
    last = verse + r.randint(1, 9)
    tail = f"-{last}" if span else ""
    said = seq(cardinal(chapter), cardinal(verse), seq(alts("to", "through"), cardinal(last)) if span else [])
    if i % 2:
        book, name = pick(r, i // 2, list(NUMBERED_BOOKS.items()))
        number, first = r.choice(BOOK_ORDINALS)
        return Form("Read", f"{number} {book} {chapter}:{verse}{tail}", seq(first, name, said), "aloud")
    book, name = pick(r, i // 2, list(BOOKS.items()))
    return Form("Read", f"{book} {chapter}:{verse}{tail}", seq(name, said), "aloud")


def f_record(r, i):
    """Written with the name before them: a record's letters keep their case opening a text."""
    born = r.randint(1700, 1999)
    day, month = r.randint(1, 28), r.randrange(12)
    kind = i % 4
    if kind == 0:
        return Form("", f"John Hayes, b. {born}", seq("john hayes born", year(born)), "in Cork")
    if kind == 1:
        return Form("", f"John Hayes, b. c. {born}", seq("john hayes born circa", year(born)), "in Cork")
    if kind == 2:
        return Form("", f"John Hayes, d. {day} {MONTHS[month][:3]} {born}",
                    seq("john hayes died the", ordinal(day), "of", MONTHS[month], year(born)), "in Cork")
    sons, daughters = r.randint(1, 9), r.randint(1, 9)
    return Form("", f"issue {sons} s., {daughters} dau.",
                seq("issue", cardinal(sons), "son" if sons == 1 else "sons", cardinal(daughters),
                    "daughter" if daughters == 1 else "daughters"), "in all")


def f_label(r, i):
    kind = i % 4
    if kind == 0:
        speed = r.choice([8, 15, 30, 60, 125, 250, 500, 1000, 2000, 4000])
        return Form("", f"shot at 1/{speed} s", seq("shot at one", ordinal(speed), "of a second"), "handheld")
    if kind == 1:
        month, y = r.randint(1, 12), r.randint(1990, 2099)
        return Form("", f"best before {month:0{r.choice([1, 2])}d}/{y}", seq("best before", MONTHS[month - 1], year(y)),
                    "it is")
    if kind == 2:
        beats, note = r.randint(2, 12), r.choice([2, 4, 8])
        return Form("", f"capo 2, {beats}/{note}", seq("capo two", cardinal(beats), cardinal(note)), "time")
    whole, tenth = r.randint(1, 9), r.randint(0, 9)
    return Form("", f"wide open at f/{whole}.{tenth}", seq("wide open at f", cardinal(whole), "point", num2words(tenth)),
                "it is")


CONTEXT_FORMS = [f_odds, f_mark, f_grade, f_reference, f_record, f_label]
