#!/usr/bin/env bash
# Times OpenFst's command-line tools on the machines of the reproducer
# benchmarks (written in its text format) and sets them beside the CPU times
# of our own benchmarks from the same run. A measurement aid, not a test.
#
#   compare-openfst.sh BUILD_DIR [SIZES...]
#
# Needs libfst-tools (fstcompile, fstcompose, ...), python3 and /usr/bin/time.
set -euo pipefail

build=${1:?usage: compare-openfst.sh BUILD_DIR [SIZES...]}
shift
if [ $# -eq 0 ]; then set -- 10000 50000 100000; fi
sizes=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dictionary=/usr/share/festival/dicts/cmu/cmudict-0.4.out

# Writes the machines exactly as the benchmarks build them.
python3 - "$work" "$dictionary" "${sizes[@]}" <<'EOF'
import os, sys
work, dictionary, sizes = sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]

def write(name, arcs, finals):
    with open(os.path.join(work, name + ".txt"), "w") as f:
        for a in arcs:
            f.write("%d %d %d %d %r\n" % a)
        for s, c in finals:
            f.write("%d %r\n" % (s, c))

def identity(first, last):
    write("identity%d" % first, [(0, 0, l, l, l / 1024) for l in range(first, last + 1)], [(0, 0.0)])

identity(1, 26)
identity(101, 150)
for n in sizes:
    write("chain%d" % n, [(i, i + 1, i % 26 + 1, 0 if i % 5 == 0 else i % 26 + 1, (i % 7) / 1024)
                          for i in range(n - 1)], [(n - 1, 0.5)])
    star = [(0, i, 0, 0, (i % 3) / 1024) for i in range(1, n + 1)]
    star += [(i, n + 1, i % 26 + 1, i % 26 + 1, (i % 7) / 1024) for i in range(1, n + 1)]
    write("star%d" % n, star, [(n + 1, 0.5)])

# The lexicon: a letter tree of letter:epsilon arcs, then per word an
# epsilon:phone chain to a final state; word w costs (w mod 61) / 64.
words, phones = [], {}
with open(dictionary, encoding="latin-1") as f:
    for line in f:
        o = line.find('("')
        c = line.find('"', o + 2) if o >= 0 else -1
        p = line.find("(((")
        if o < 0 or c < 0 or p < 0:
            continue
        letters = [ord(ch) - 96 if "a" <= ch <= "z" else 27 for ch in line[o + 2:c]]
        ph, name = [], ""
        for ch in line[p:]:
            if "a" <= ch <= "z":
                name += ch
                continue
            if name:
                ph.append(101 + phones.setdefault(name, len(phones)) % 50)
                name = ""
        if letters and ph:
            words.append((letters, ph))
arcs, finals, children, count = [], [], [{}], 1
for w, (letters, ph) in enumerate(words):
    s = 0
    for l in letters:
        t = children[s].get(l)
        if t is None:
            t = count
            count += 1
            children[s][l] = t
            children.append({})
            arcs.append((s, t, l, 0, 0.0))
        s = t
    cost = (w % 61) / 64
    for p in ph:
        t = count
        count += 1
        children.append({})
        arcs.append((s, t, 0, p, cost))
        cost = 0.0
        s = t
    finals.append((s, 0.0))
arcs.sort(key=lambda a: a[0])  # the start state's arcs first
write("lexicon", arcs, finals)

# The class library's benchmark lexicon: a letter tree of 106,000 made-up
# words (x:x arcs), every word end final and looping back to the start over
# an empty arc.
seed = 2463534242
def xorshift():
    global seed
    seed ^= (seed << 13) & 0xFFFFFFFF
    seed ^= seed >> 17
    seed ^= (seed << 5) & 0xFFFFFFFF
    return seed
edges, final = [{}], [False]
for w in range(106000):
    s = 0
    for i in range(3 + xorshift() % 8):
        l = 1 + xorshift() % 26
        t = edges[s].get(l)
        if t is None:
            t = len(edges)
            edges.append({})
            final.append(False)
            edges[s][l] = t
        s = t
    final[s] = True
arcs = [(s, t, l, l, 0.0) for s in range(len(edges)) for l, t in sorted(edges[s].items())]
arcs += [(s, 0, 0, 0, 0.0) for s in range(len(edges)) if final[s]]
arcs.sort(key=lambda a: a[0])
write("lexiconloop", arcs, [(s, 0.0) for s in range(len(edges)) if final[s]])
EOF

# Seconds of CPU (user + system) and peak kilobytes of one tool run.
timed() {
  /usr/bin/time -f "%U %S %M" -o "$work/time" "$@" >/dev/null
  awk '{ printf "%.1f ms %d kB", ($1 + $2) * 1000, $3 }' "$work/time"
}
compile() { fstcompile "$work/$1.txt" "$work/$1.fst"; }

for m in identity1 identity101 lexicon lexiconloop; do compile $m; done
fstarcsort --sort_type=ilabel "$work/identity1.fst" "$work/identity1.fst"
fstarcsort --sort_type=ilabel "$work/identity101.fst" "$work/identity101.fst"
fstarcsort --sort_type=olabel "$work/lexicon.fst" "$work/lexicon.fst"
fstarcsort --sort_type=olabel "$work/lexiconloop.fst" "$work/lexiconloop.fst"

echo "== OpenFst (CPU time, peak memory of the whole tool run) =="
for n in "${sizes[@]}"; do
  compile "chain$n"
  compile "star$n"
  fstarcsort --sort_type=olabel "$work/chain$n.fst" "$work/chain$n.fst"
  fstarcsort --sort_type=olabel "$work/star$n.fst" "$work/star$n.fst"
  echo "compose chain $n: $(timed fstcompose "$work/chain$n.fst" "$work/identity1.fst" "$work/c.fst")"
  echo "shortestpath chain $n: $(timed fstshortestpath "$work/chain$n.fst" "$work/p.fst")"
  echo "compose star $n: $(timed fstcompose "$work/star$n.fst" "$work/identity1.fst" "$work/s.fst")"
  echo "compose+rmepsilon star $n: $(timed sh -c "fstcompose '$work/star$n.fst' '$work/identity1.fst' | fstrmepsilon - '$work/s2.fst'")"
done
echo "compose lexicon: $(timed fstcompose "$work/lexicon.fst" "$work/identity101.fst" "$work/l.fst")"
echo "shortestpath composed lexicon: $(timed fstshortestpath "$work/l.fst" "$work/lp.fst")"
echo "compose lexicon loop: $(timed fstcompose "$work/lexiconloop.fst" "$work/identity1.fst" "$work/x.fst")"
echo "compose+rmepsilon+connect lexicon loop: $(timed sh -c "fstcompose '$work/lexiconloop.fst' '$work/identity1.fst' |
  fstrmepsilon | fstconnect - '$work/x.fst'")"
echo "shortestpath composed lexicon loop: $(timed fstshortestpath "$work/x.fst" "$work/y.fst")"

# The lexicon's input side without costs, then without empty arcs, then
# deterministic: the inputs of BM_LexiconOperation.
fstproject "$work/lexicon.fst" | fstmap --map_type=rmweight - "$work/a.fst"
fstrmepsilon "$work/a.fst" "$work/r.fst"
fstdeterminize "$work/r.fst" "$work/d.fst"
echo "rmepsilon lexicon input side: $(timed fstrmepsilon "$work/a.fst" "$work/x.fst")"
echo "determinize: $(timed fstdeterminize "$work/r.fst" "$work/x.fst")"
echo "minimize: $(timed fstminimize "$work/d.fst" "$work/x.fst")"
echo "compact (encode, determinize, minimize, decode) lexicon: $(timed sh -c "
  fstencode --encode_labels --encode_weights '$work/lexicon.fst' '$work/codes' |
  fstdeterminize | fstminimize | fstencode --decode - '$work/codes' '$work/x.fst'")"
echo "prune lexicon at 1: $(timed fstprune --weight=1 "$work/lexicon.fst" "$work/x.fst")"
echo "connect lexicon: $(timed fstconnect "$work/lexicon.fst" "$work/x.fst")"
echo "read+write lexicon: $(timed fstconvert --fst_type=vector "$work/lexicon.fst" "$work/x.fst")"

echo "== ours (CPU time per iteration) =="
"$build/genlibs/fsm/fsm_bench" --benchmark_filter='BM_Chain|BM_Lexicon|BM_ComposedLexicon' \
  --benchmark_min_time=0.1 2>/dev/null | grep -E '^BM_'
echo "(BM_LexiconOperation op: 0 rmepsilon, 1 determinize, 2 minimize, 3 compact, 4 prune, 5 connect, 6 write, 7 read)"
"$build/genlibs/ovfsl/ovfsl_bench" --benchmark_filter='EmptyArcStar|LexiconLoop' \
  --benchmark_min_time=0.1 2>/dev/null | grep -E '^(EmptyArc|LexiconLoop)'
