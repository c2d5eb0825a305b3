#!/bin/sh
# installed_engine_test.sh CMAKE BUILD SOURCE
# Installs the built engine into a fresh temporary prefix, moves the prefix
# elsewhere, and speaks a sentence through its bin/tts with the engine's
# default format and set-up name, and a message through its e-mail form:
# the install must stand on its own.
set -eu
cmake=$1 build=$2 source=$3
if [ ! -f "$build/data/voices/kal11usenm.inv" ] || [ ! -f "$build/data/languages/engusg/xengusg.cache" ]; then
  echo "the build generated no voice data"
  # The test script requires the data: a skip there would pass unchecked.
  [ "${TTS_REQUIRE_TEST_DATA:-}" = 1 ] && exit 1
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake" --install "$build" --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved"
prefix=$work/moved
for needed in bin/tts lib/tts/engine/bin/tts lib/tts/data/channels/xengusg.11m.chn \
              lib/tts/data/voices/kal11usenm.inv lib/tts/data/languages/engusg/intonation/nnparams \
              lib/tts/data/channels/xengusg.11me.chn lib/tts/data/languages/engusg/emupp/params.txt \
              lib/tts/data/languages/engusg/emupp/rules/lengusg.language.rfs \
              lib/tts/data/languages/engusg/emupp/dict/xengusg.street.dat; do
  [ -e "$prefix/$needed" ] || { echo "not installed: $needed"; exit 1; }
done
if grep -rlI -e "$build" -e "$source" "$prefix"; then
  echo "installed text files name the build or source tree"
  exit 1
fi
# A relative log path names a file where bin/tts was started, not in the
# engine's own folder.
(cd "$work" && "$prefix/bin/tts" -version -log engine.log </dev/null)
grep -q "TTS46801" "$work/engine.log" || { echo "no banner in the log where bin/tts was started"; exit 1; }
# speaks SETUP TEXT WHAT LOW HIGH: the installed engine speaks TEXT at
# 11,025 Hz on the set-up file SETUP (empty: the engine's choice) for LOW to
# HIGH seconds.
speaks() {
  python3 "$source/scripts/speak.py" "$prefix/bin/tts" "" "$1" 11025 "$work/heard.wav" "$2"
  python3 - "$work/heard.wav" "$3" "$4" "$5" <<'PYTHON'
import sys, wave
with wave.open(sys.argv[1]) as heard:
    seconds = heard.getnframes() / heard.getframerate()
if not float(sys.argv[3]) <= seconds <= float(sys.argv[4]):
    sys.exit("heard %.2f s of speech for %s" % (seconds, sys.argv[2]))
PYTHON
}
# 11,025 Hz is the engine's default format, and the set-up name is left to
# the engine: xengusg.11m.chn from the installed channel folder.
speaks "" "Hello world." "two words" 0.5 3.0
# The e-mail form of the same channel reads a whole message.
speaks xengusg.11me.chn "$(cat "$source/data/texts/reply.eml")" "a message of some 110 words" 25 90
