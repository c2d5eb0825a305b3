#!/usr/bin/env python3
"""Where the front end reads whole paragraphs of everyday genres otherwise than a careful reader.

    genres.py [--reader PATH] [--kit DIR] [--rules FILE] [--part tuned|kept] [--genre NAME] [--quiet]
              [--flite] [--check | --update | --unused]

Each file in texts/ (beside this script) is one paragraph: a first line
"# GENRE; PART" (PART is "tuned" or "kept"; "# GENRE; PART; mail" for a
whole e-mail message), the paragraph's lines, a line "===" and what a
careful reader says, in lower-case words. "{a b|c|}" offers readings
English allows (an empty one: the words may be left out); hyphens are word
breaks. Each line of a paragraph reaches engdata_read_aloud -u as a
client's text would; a mail, headers and all, goes through the e-mail
channel's preprocessor first (-m). Its words are aligned with the
reference; a word is the reference's when its phones are one of the
lexicon's pronunciations of the reference word (or of a run of up to four
reference words: letters said one by one, a number said in one piece), or,
for a word the lexicon lacks, when it is written the same. The lexicon is
the one the project's set-up installs (the kit's). Prints every place where
they differ, the differences per genre (substitutions, words missed, words
added) and the total.

"--flite" adds Flite kal16's phone errors beside ours, both against the
reference's phones (words the lexicons lack match any phones), per genre.

"--check" compares the differences with expected.txt (beside this script)
and fails on any difference not listed there, and on any listed one no
longer found; expected.txt also pins the pronunciation each homograph of
the references gets (a word whose lexicon pronunciations differ in more
than a schwa: "read", "wind"), since a word matches any of its lexicon's
pronunciations and a flipped homograph rule would pass otherwise; "--update" writes the differences found into it. "--unused"
lists the pattern rules, class members and abbreviation entries that no
genre uses (with --rules, default the source the kit is built from).

Tune on the "tuned" part, judge on the "kept" part.
"""
import argparse
import collections
import concurrent.futures
import functools
import glob
import os
import re
import subprocess
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "bench", "reading"))
import read  # noqa: E402  (the reading bench's lexicon and phone mapping)

LONGEST = 4  # reference words one of our words may stand for
EXPECTED = os.path.join(HERE, "expected.txt")
RULES = os.path.join(ROOT, "tools", "engdata", "data", "engusg.rules")


def load(path):
    """(genre, part, mail, lines, reference): a mail keeps its blank lines, it is one message."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    head = [field.strip() for field in lines[0].lstrip("# ").split(";")]
    cut = lines.index("===")
    mail = head[2:] == ["mail"]
    text = lines[1:cut] if mail else [line for line in lines[1:cut] if line.strip()]
    reference = " ".join(lines[cut + 1:])
    return head[0], head[1], mail, text, reference


def plain(text):
    """Lower case without accents: "Crécy" and "crecy" are written the same."""
    text = unicodedata.normalize("NFKD", text.lower())
    return "".join(c for c in text if not unicodedata.combining(c))


def words_of(text):
    return [w for w in re.split(r"[\s\-]+", plain(text)) if w]


class Reference:
    """The reference as a graph: word edges, empty edges, nodes in order."""

    def __init__(self, text):
        self.edges = [[]]  # per node: (word or None, next node)
        pieces = re.findall(r"[{}|]|[^\s{}|]+", text)
        self.last, rest = self.sequence(0, pieces)
        if rest:
            raise ValueError("unbalanced braces in a reference")

    def sequence(self, node, pieces):
        """Words and choices up to a "|" or "}" (nested "{a {b|c}|d}" allowed)."""
        while pieces and pieces[0] not in "|}":
            piece, pieces = pieces[0], pieces[1:]
            if piece != "{":
                node = self.chain(node, words_of(piece))
                continue
            ends = []
            while True:
                end, pieces = self.sequence(node, pieces)
                ends.append(end)
                if not pieces:
                    raise ValueError("unclosed brace in a reference")
                mark, pieces = pieces[0], pieces[1:]
                if mark == "}":
                    break
            join = self.node()
            for end in ends:
                self.edges[end].append((None, join))
            node = join
        return node, pieces

    def node(self):
        self.edges.append([])
        return len(self.edges) - 1

    def chain(self, node, words):
        for word in words:
            following = self.node()
            self.edges[node].append((word, following))
            node = following
        return node

    def closure(self, node):
        """Nodes reached from node by empty edges, node included."""
        seen, todo = [node], [node]
        while todo:
            for word, following in self.edges[todo.pop()]:
                if word is None and following not in seen:
                    seen.append(following)
                    todo.append(following)
        return seen

    @functools.lru_cache(maxsize=None)
    def runs(self, node):
        """Runs of 1..LONGEST words from node: (words, end node)."""
        found, frontier = [], [((), node)]
        for _ in range(LONGEST):
            step = []
            for words, at in frontier:
                for start in self.closure(at):
                    for word, following in self.edges[start]:
                        if word is not None:
                            step.append((words + (word,), following))
            found.extend(step)
            frontier = step
        return found


def make_matcher(lexicon):
    # Each phone one character: a pronunciation is then found at a place of
    # our phones by startswith, with no slices made.
    letters = {}

    @functools.lru_cache(maxsize=None)
    def spelled(phones):
        return "".join(letters.setdefault(p, chr(0x100 + len(letters))) for p in phones)

    @functools.lru_cache(maxsize=None)
    def sounds_of(word):
        sounds = [spelled(s) for s in lexicon.get(word, ())]
        return sounds, min(map(len, sounds), default=0)

    @functools.lru_cache(maxsize=None)
    def said(word, phones, words):
        """Our word (text, phones) says the reference words."""
        if len(words) == 1 and words[0] == word and words[0] not in lexicon:
            return True
        if "-".join(words) == word and not all(w in lexicon for w in words):
            return True
        known = [sounds_of(w) for w in words]
        if any(not sounds for sounds, _ in known) or sum(least for _, least in known) > len(phones):
            return False
        text = spelled(phones)
        ends = {0}
        for sounds, _ in known:
            ends = {e + len(s) for e in ends for s in sounds if text.startswith(s, e)}
            if not ends:
                return False
        return len(text) in ends

    def starts(word, phones, first):
        """Whether a run of reference words that begins with first may be our word (said is then asked)."""
        text = spelled(phones)
        return word.startswith(first) or any(text.startswith(s) for s in sounds_of(first)[0])

    said.starts = starts
    return said


def align(ours, reference, said):
    """Least edits turning the reference's best path into our words; the edits, in order."""
    inf = float("inf")
    n, m = len(reference.edges), len(ours)
    cost = [[inf] * (m + 1) for _ in range(n)]
    back = [[None] * (m + 1) for _ in range(n)]
    cost[0][0] = 0
    may_start = [{} for _ in ours]  # per our word: reference word -> a run from it may be ours

    def relax(node, j, value, step):
        if value < cost[node][j]:
            cost[node][j] = value
            back[node][j] = step

    for node in range(n):
        for j in range(m + 1):
            here = cost[node][j]
            if here == inf:
                continue
            for word, following in reference.edges[node]:
                relax(following, j, here + (0 if word is None else 1), (node, j, [word] if word else [], None))
            if j < m:
                relax(node, j + 1, here + 1, (node, j, [], ours[j]))
                word, phones = ours[j]
                starting = may_start[j]
                for words, end in reference.runs(node):
                    first = starting.get(words[0])
                    if first is None:
                        first = starting[words[0]] = said.starts(word, phones, words[0])
                    if first and said(word, phones, words):
                        relax(end, j + 1, here, (node, j, list(words), ours[j], True))
                    elif len(words) == 1:
                        relax(end, j + 1, here + 1, (node, j, list(words), ours[j]))
    steps, node, j = [], reference.last, m
    while (node, j) != (0, 0):
        step = back[node][j]
        steps.append(step)
        node, j = step[0], step[1]
    steps.reverse()
    return cost[reference.last][m], steps


def differences(steps, lexicon):
    """Runs of neighbouring edits with a word of context: (before, reference words, our words, after)."""
    runs, ref, got, before = [], [], [], ""
    for step in steps:
        if not step[2] and step[3] is None:
            continue
        if len(step) == 5:
            if ref or got:
                runs.append((before, ref, got, step[2][0]))
                ref, got = [], []
            before = step[2][-1]
            continue
        ref += step[2]
        if step[3]:
            word, phones = step[3]
            if step[2] == [word]:
                word += " /%s/" % " ".join(phones)  # the same word, said otherwise
            got.append(word)
    if ref or got:
        runs.append((before, ref, got, ""))
    return runs


def homograph(sounds):
    """Two of the lexicon's pronunciations of a word differ in a full vowel or a consonant ("read",
    "wind", "use"), not only in a schwa ("the", "a")."""
    spread = [tuple(q for p in s for q in (("ah", "r") if p == "er" else (p,))) for s in sounds]
    return any(len(a) == len(b) and any(x != y and "ah" not in (x, y) for x, y in zip(a, b))
               for i, a in enumerate(spread) for b in spread[i + 1:])


def pinned(steps, lexicon):
    """The pronunciation our word gives each homograph of the reference it was matched with:
    (word before, word, phones, word after); a word matches any of its pronunciations, so a flipped
    homograph rule shows only here."""
    found, matched = [], [s for s in steps if len(s) == 5]
    for k, step in enumerate(matched):
        word = step[2][0] if len(step[2]) == 1 else ""
        if word and step[3][0] == word and homograph(lexicon.get(word, ())):
            before = matched[k - 1][2][-1] if k else ""
            after = matched[k + 1][2][0] if k + 1 < len(matched) else ""
            found.append((before, word, step[3][1], after))
    return found


def said_otherwise(steps):
    return sum(1 for s in steps if len(s) == 4 and s[3] and s[2] == [s[3][0]])


def run_reader(reader, kit, rules, texts, mail=False, unused=False):
    """Our words per text (a line, or a whole message with -m) and, with unused, what no text used."""
    if mail:
        data = "".join(text + "\n\f\n" for text in texts).encode("utf-8")
    else:
        data = "".join(text + "\n" for text in texts).encode("utf-8")
    command = [reader, kit] + (["-r", rules] if rules else []) + ["-u"] + (["-m"] if mail else []) + \
        (["-U"] if unused else [])
    out = subprocess.run(command, input=data, stdout=subprocess.PIPE, check=True).stdout
    # The words are Latin-1, the rule source's lines after "unused:" UTF-8.
    out, _, rest = out.partition(b"unused:\n")
    out_lines = out.decode("latin-1").split("\n")
    said = []
    for line in out_lines[:len(texts)]:
        words = []
        for word, sounds in re.findall(r'(\S+) /([^/]*)/', line):
            phones = tuple(read.OURS[c] for c in sounds if c in read.OURS)
            words.append((plain(word).strip(".,;:!?\"'()"), phones))
        said.append(words)
    return said, set(rest.decode("utf-8").split("\n")) - {""}


def read_ours(reader, kit, rules, paragraphs, unused=False):
    """Our words per paragraph (lines in one run of the reader, mails in another) and what neither used."""
    lines = [line for p in paragraphs if not p.mail for line in p.lines]
    mails = ["\n".join(p.lines) for p in paragraphs if p.mail]
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        plain_run = pool.submit(run_reader, reader, kit, rules, lines, False, unused)
        mail_run = pool.submit(run_reader, reader, kit, rules, mails, True, unused) if mails else None
        said_lines, left = plain_run.result()
        said_mails, left_mail = mail_run.result() if mail_run else ([], left)
    words, at, mail_at = [], 0, 0
    for p in paragraphs:
        if p.mail:
            words.append(said_mails[mail_at])
            mail_at += 1
        else:
            words.append([w for said in said_lines[at:at + len(p.lines)] for w in said])
            at += len(p.lines)
    return words, sorted(left & left_mail, key=unused_order)


def unused_order(entry):
    """Rules and classes in source order, then the abbreviation entries."""
    found = re.match(r"rule (\d+):", entry)
    return (0, int(found.group(1)), entry) if found else (1 if entry.startswith("class") else 2, 0, entry)


def flite_phones(line):
    return read.flite_one(line)[1]


def phone_errors(phones, reference, lexicon):
    """Least phone edits from the reference's best phone path (words the lexicon lacks match any phones)."""
    inf = float("inf")
    n, m = len(reference.edges), len(phones)
    cost = [[inf] * (m + 1) for _ in range(n)]
    cost[0][0] = 0
    for node in range(n):
        row = cost[node]
        for j in range(1, m + 1):
            row[j] = min(row[j], row[j - 1] + 1)
        for word, following in reference.edges[node]:
            target = cost[following]
            if word is None:
                for j in range(m + 1):
                    target[j] = min(target[j], row[j])
                continue
            sounds = lexicon.get(word)
            if not sounds:
                best = inf
                for j in range(m + 1):
                    best = min(best, row[j])
                    target[j] = min(target[j], best)
                continue
            for sound in sounds:
                # edit distance of one pronunciation, from every start column
                prev = row[:]
                for p in sound:
                    cur = [prev[0] + 1] + [inf] * m
                    for j in range(1, m + 1):
                        cur[j] = min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (0 if phones[j - 1] == p else 1))
                    prev = cur
                for j in range(m + 1):
                    target[j] = min(target[j], prev[j])
    return cost[reference.last][m]


Paragraph = collections.namedtuple("Paragraph", "name genre part mail lines reference")


def difference_lines(name, runs, pins=()):
    return ["%s: %s -> %s" % (name, "(%s) %s (%s)" % (before, " ".join(ref) or "-", after), " ".join(got) or "-")
            for before, ref, got, after in runs] + \
        ["%s: (%s) %s (%s) = /%s/" % (name, before, word, after, " ".join(phones))
         for before, word, phones, after in pins]


def read_expected():
    if not os.path.exists(EXPECTED):
        return []
    with open(EXPECTED, encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]


def check(found, names):
    """Fails on a difference not expected and on an expected one not found (of the genres read)."""
    expected = [line for line in read_expected() if line.split(":", 1)[0] in names]
    new = collections.Counter(found) - collections.Counter(expected)
    gone = collections.Counter(expected) - collections.Counter(found)
    relative = os.path.relpath(EXPECTED, os.getcwd())
    for title, lines, mark in (("not in %s" % relative, new, "+"), ("of %s no longer found" % relative, gone, "-")):
        if lines:
            print("%d difference%s %s:" % (sum(lines.values()), "" if sum(lines.values()) == 1 else "s", title))
            for line in (line for line in found + expected if lines[line] > 0):
                lines[line] -= 1
                print("  %s %s" % (mark, line))
    if new or gone:
        print("If the new readings are right (or the reference was), take them in with: python3 %s --update"
              % os.path.relpath(os.path.join(HERE, "genres.py"), os.getcwd()))
        return 1
    print("genre bench: %d differences, as expected" % len(found))
    return 0


def update(found, names):
    kept = [line for line in read_expected() if line.split(":", 1)[0] not in names]
    lines = sorted(kept + found, key=lambda line: line.split(":", 1)[0])  # stable: text order within a genre
    with open(EXPECTED, "w", encoding="utf-8") as f:
        f.write("# Where the engine reads a genre otherwise than its reference, one difference a line:\n"
                "# GENRE FILE: (word before) reference words (word after) -> our words; and the\n"
                "# pronunciation each homograph of a reference gets: FILE: (before) word (after) = /phones/.\n"
                "# Written by genres.py --update; genres.py --check fails on any change.\n")
        for line in lines:
            f.write(line + "\n")
    print("genre bench: %d differences written to %s" % (len(lines), os.path.relpath(EXPECTED, os.getcwd())))
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--reader", default=os.path.join(ROOT, "build/release/tools/engdata/engdata_read_aloud"))
    parser.add_argument("--kit", default=os.path.join(ROOT, "build/release/data/languages/engusg"))
    parser.add_argument("--rules", default="", help="pattern-rule source to use instead of the kit's")
    parser.add_argument("--part", default="", help="only the tuned or the kept genres")
    parser.add_argument("--genre", default="", help="only the genres whose name holds this")
    parser.add_argument("--quiet", action="store_true", help="figures only")
    parser.add_argument("--flite", action="store_true", help="phone errors of ours and Flite kal16")
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--check", action="store_true", help="fail on differences other than expected.txt's")
    mode.add_argument("--update", action="store_true", help="write the differences found into expected.txt")
    mode.add_argument("--unused", action="store_true", help="list the rules and abbreviations no genre uses")
    args = parser.parse_args()
    lexicon = read.load_lexicon(newer=False)
    said = make_matcher(lexicon)
    paragraphs = []
    for path in sorted(glob.glob(os.path.join(HERE, "texts", "*.txt"))):
        genre, part, mail, lines, reference = load(path)
        if args.part and part != args.part or args.genre not in genre:
            continue
        paragraphs.append(Paragraph(os.path.basename(path)[:-4], genre, part, mail, lines, Reference(reference)))
    rules = args.rules or (RULES if args.unused else "")
    ours, unused = read_ours(args.reader, args.kit, rules, paragraphs, args.unused)
    if args.unused:
        for entry in unused:
            print(entry)
        kinds = collections.Counter(entry.split(" ", 1)[0] for entry in unused)
        print("unused: %d pattern rules, %d class members, %d abbreviation entries"
              % (kinds["rule"], kinds["class"], kinds["abbreviation"]))
        return 0
    lines = [line for p in paragraphs if not p.mail for line in p.lines]
    flite = {}
    if args.flite:
        with concurrent.futures.ThreadPoolExecutor(3) as pool:
            flite = dict(zip(lines, pool.map(flite_phones, lines)))
    totals = collections.Counter()
    table = []
    found = []
    for p, words in zip(paragraphs, ours):
        errors, steps = align(words, p.reference, said)
        runs = differences(steps, lexicon)
        found += difference_lines(p.name, runs, pinned(steps, lexicon))
        size = sum(len(s[2]) for s in steps)
        row = {"name": p.name, "genre": p.genre, "part": p.part, "errors": errors, "words": size,
               "sounds": said_otherwise(steps)}
        if not args.quiet and not args.check and not args.update:
            print("== %s (%s, %s): %d" % (p.genre, p.name, p.part, errors))
            for before, ref, got, after in runs:
                print("   %-44s -> %s" % ("(%s) %s (%s)" % (before, " ".join(ref) or "-", after), " ".join(got) or "-"))
        if args.flite and not p.mail:
            our_phones = [ph for w in words for ph in w[1]]
            theirs = [ph for line in p.lines for ph in flite[line]]
            row["ours_ph"] = phone_errors(our_phones, p.reference, lexicon)
            row["flite_ph"] = phone_errors(theirs, p.reference, lexicon)
        table.append(row)
        for key in ("errors", "words", "sounds", "ours_ph", "flite_ph"):
            totals[key] += row.get(key, 0)
            totals[p.part + key] += row.get(key, 0)
    if args.check:
        return check(found, {p.name for p in paragraphs})
    if args.update:
        return update(found, {p.name for p in paragraphs})
    print("\n%-28s %-6s %6s %6s %6s" % ("genre", "part", "words", "differ", "sounds") + ("  phone errors ours flite" if args.flite else ""))
    for row in table:
        extra = "  %18d %5d" % (row.get("ours_ph", 0), row.get("flite_ph", 0)) if args.flite else ""
        print("%-28s %-6s %6d %6d %6d" % (row["genre"][:28], row["part"], row["words"], row["errors"], row["sounds"]) + extra)
    for part in ("tuned", "kept", ""):
        words, errors = totals[part + "words"], totals[part + "errors"]
        if not words:
            continue
        extra = "  %18d %5d" % (totals[part + "ours_ph"], totals[part + "flite_ph"]) if args.flite else ""
        print("%-28s %-6s %6d %6d %6d (%.1f %%)" % ("all" if not part else "all " + part, "", words, errors,
                                                   totals[part + "sounds"], 100.0 * errors / words) + extra)


if __name__ == "__main__":
    sys.exit(main())
