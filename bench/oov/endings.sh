#!/bin/sh
# The pronouncer's held-out figures, per ending joined and per kind of
# compound, as the build prints them: bench/oov/endings.sh [BUILD_DIR] [TENTH]
# TENTH (0 to 9, default 9 as the build) is the tenth of the lexicon's words
# left out and measured on; tools/engdata/data/endings_chosen.tsv and
# compound_limits.tsv were chosen on tenth 8, so judge changes there and
# report on 9. The kit goes to a scratch folder; with tenth 9 it is the
# build's measuring kit (build/tools/engdata/measuring_kit, engdata_measure),
# not the kit that ships, which learns from every word.
# Word by word: engdata_pronounce_words KIT -l LEXICON TENTH on a kit built
# with the same tenth.
set -eu
build=${1:-build/release}
tenth=${2:-9}
dicts=/usr/share/festival/dicts
root=$(cd "$(dirname "$0")/../.." && pwd)
kit=$(mktemp -d)
trap 'rm -rf "$kit"' EXIT
set --
if [ -f "$dicts/cmu/cmulex.scm" ]; then set -- -a "$dicts/cmu/cmulex.scm"; fi
"$build/tools/engdata/engdata_convert" "$dicts/cmu/cmudict-0.4.out" "$dicts/wsj.wp39.poslexR" \
  "$dicts/wsj.wp39.tri.ngrambin" "$kit" -p "$root/data/languages/engusg/xengusg.phondef" \
  -r "$root/tools/engdata/data/engusg.rules" "$@" -t "$tenth"
