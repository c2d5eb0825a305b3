#!/usr/bin/env bash
# The result table of a peer comparison program (fsm_vs_openfst or
# ovfsl_vs_openfst): time ratios from its alternating runs in one process,
# memory ratios from the median peak of three processes per side (the
# inputs included), and the ratio of the operation's own growth over them.
#
#   compare.sh PROGRAM PASSES [PART-OF-NAME]
set -euo pipefail
program=${1:?usage: compare.sh PROGRAM PASSES [PART-OF-NAME]}
passes=${2:-5}
part=${3:-}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "| operation | ours ms | OpenFst ms | time ratio | ours peak MB | OpenFst peak MB | peak ratio | growth ratio |"
echo "|---|---|---|---|---|---|---|---|"
"$program" time "$passes" "$part" | {
read -r _  # the program's own header
while IFS= read -r row; do
  name=$(echo "${row%%$'\t'*}" | sed 's/ *$//')
  read -r ours theirs ratio _ <<<"${row#*$'\t'}"
  ourRuns=$(for k in 1 2 3; do "$program" memory "$name" ours; done)
  theirRuns=$(for k in 1 2 3; do "$program" memory "$name" openfst; done)
  ourPeak=$(echo "$ourRuns" | cut -d' ' -f1 | median)
  theirPeak=$(echo "$theirRuns" | cut -d' ' -f1 | median)
  ourGrowth=$(echo "$ourRuns" | cut -d' ' -f2 | median)
  theirGrowth=$(echo "$theirRuns" | cut -d' ' -f2 | median)
  awk -v n="$name" -v o="$ours" -v t="$theirs" -v r="$ratio" -v a="$ourPeak" -v b="$theirPeak" \
    -v g="$ourGrowth" -v h="$theirGrowth" \
    'BEGIN { printf "| %s | %s | %s | %s | %.1f | %.1f | %.2f | %.2f |\n", n, o, t, r, a / 1024, b / 1024, a / b,
             (h > 0 ? g / h : 0) }'
done
}
