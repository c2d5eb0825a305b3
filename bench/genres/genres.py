#!/usr/bin/env python3
"""Where the front end reads whole paragraphs of everyday genres otherwise than a careful reader.

    genres.py [--reader PATH] [--kit DIR] [--rules FILE] [--part tuned|kept] [--genre NAME] [--quiet]
              [--flite]

Each file in texts/ (beside this script) is one paragraph: a first line
"# GENRE; PART" (PART is "tuned" or "kept"), the paragraph's lines, a line
"===" and what a careful reader says, in lower-case words. "{a b|c|}" offers
readings English allows (an empty one: the words may be left out); hyphens
are word breaks. Each line of a paragraph reaches engdata_read_aloud -u as a
client's text would. Its words are aligned with the reference; a word is
the reference's when its phones are one of the lexicon's pronunciations of
the reference word (or of a run of up to four reference words: letters
said one by one, a number said in one piece), or, for a word the lexicon
lacks, when it is written the same. Prints every place where they differ,
the differences per genre (substitutions, words missed, words added) and
the total.

"--flite" adds Flite kal16's phone errors beside ours, both against the
reference's phones (words the lexicons lack match any phones), per genre.

Not a test: tune on the "tuned" part, judge on the "kept" part.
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


def load(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    head = lines[0].lstrip("# ").split(";")
    cut = lines.index("===")
    text = [line for line in lines[1:cut] if line.strip()]
    reference = " ".join(lines[cut + 1:])
    return head[0].strip(), head[1].strip(), text, reference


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
    @functools.lru_cache(maxsize=None)
    def said(word, phones, words):
        """Our word (text, phones) says the reference words."""
        if len(words) == 1 and words[0] == word and words[0] not in lexicon:
            return True
        if "-".join(words) == word and not all(w in lexicon for w in words):
            return True
        ends = {0}
        for w in words:
            sounds = lexicon.get(w)
            if not sounds:
                return False
            ends = {e + len(s) for e in ends for s in sounds if phones[e:e + len(s)] == s}
            if not ends:
                return False
        return len(phones) in ends
    return said


def align(ours, reference, said):
    """Least edits turning the reference's best path into our words; the edits, in order."""
    inf = float("inf")
    n, m = len(reference.edges), len(ours)
    cost = [[inf] * (m + 1) for _ in range(n)]
    back = [[None] * (m + 1) for _ in range(n)]
    cost[0][0] = 0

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
                for words, end in reference.runs(node):
                    if said(word, phones, words):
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


def said_otherwise(steps):
    return sum(1 for s in steps if len(s) == 4 and s[3] and s[2] == [s[3][0]])


def read_ours(reader, kit, rules, lines):
    data = "".join(line + "\n" for line in lines).encode("utf-8")
    command = [reader, kit] + (["-r", rules] if rules else []) + ["-u"]
    out = subprocess.run(command, input=data, stdout=subprocess.PIPE, check=True).stdout.decode("latin-1")
    said = []
    for line in out.split("\n")[:len(lines)]:
        words = []
        for word, sounds in re.findall(r'(\S+) /([^/]*)/', line):
            phones = tuple(read.OURS[c] for c in sounds if c in read.OURS)
            words.append((plain(word).strip(".,;:!?\"'()"), phones))
        said.append(words)
    return said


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--reader", default=os.path.join(ROOT, "build/release/tools/engdata/engdata_read_aloud"))
    parser.add_argument("--kit", default=os.path.join(ROOT, "build/release/data/languages/engusg"))
    parser.add_argument("--rules", default="", help="pattern-rule source to use instead of the kit's")
    parser.add_argument("--part", default="", help="only the tuned or the kept genres")
    parser.add_argument("--genre", default="", help="only the genres whose name holds this")
    parser.add_argument("--quiet", action="store_true", help="figures only")
    parser.add_argument("--flite", action="store_true", help="phone errors of ours and Flite kal16")
    args = parser.parse_args()
    lexicon = read.load_lexicon()
    said = make_matcher(lexicon)
    paragraphs = []
    for path in sorted(glob.glob(os.path.join(HERE, "texts", "*.txt"))):
        genre, part, lines, reference = load(path)
        if args.part and part != args.part or args.genre not in genre:
            continue
        paragraphs.append((os.path.basename(path)[:-4], genre, part, lines, Reference(reference)))
    lines = [line for p in paragraphs for line in p[3]]
    ours = read_ours(args.reader, args.kit, args.rules, lines)
    flite = {}
    if args.flite:
        with concurrent.futures.ThreadPoolExecutor(3) as pool:
            flite = dict(zip(lines, pool.map(flite_phones, lines)))
    totals = collections.Counter()
    table = []
    at = 0
    for name, genre, part, text, reference in paragraphs:
        words = [w for said_line in ours[at:at + len(text)] for w in said_line]
        at += len(text)
        errors, steps = align(words, reference, said)
        runs = differences(steps, lexicon)
        size = sum(len(s[2]) for s in steps)
        row = {"name": name, "genre": genre, "part": part, "errors": errors, "words": size,
               "sounds": said_otherwise(steps)}
        if not args.quiet:
            print("== %s (%s, %s): %d" % (genre, name, part, errors))
            for before, ref, got, after in runs:
                print("   %-44s -> %s" % ("(%s) %s (%s)" % (before, " ".join(ref) or "-", after), " ".join(got) or "-"))
        if args.flite:
            our_phones = [p for w in words for p in w[1]]
            theirs = [p for line in text for p in flite[line]]
            row["ours_ph"] = phone_errors(our_phones, reference, lexicon)
            row["flite_ph"] = phone_errors(theirs, reference, lexicon)
        table.append(row)
        for key in ("errors", "words", "sounds", "ours_ph", "flite_ph"):
            totals[key] += row.get(key, 0)
            totals[part + key] += row.get(key, 0)
    print("\n%-28s %-6s %6s %6s %6s" % ("genre", "part", "words", "differ", "sounds") + ("  phone errors ours flite" if args.flite else ""))
    for row in table:
        extra = "  %18d %5d" % (row["ours_ph"], row["flite_ph"]) if args.flite else ""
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
