#!/bin/sh
# client_test.sh BUILD SOURCE
# The build tree's bin/tts (the launcher) and bin/tts_speak (the client) as
# the README uses them: first the launcher's command line (a file named
# twice, an output that cannot be written), then the native client writes
# the same WAV as the Python client's own code, into a file or a stream
# that cannot seek (also with its standard streams closed); a WAV file that
# is a text of the run is refused; a file that cannot be written fails
# with a message and the engine is not left complaining; the launcher
# makes a relative set-up folder absolute.
set -eu
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# The launcher's command line, which needs no voice data: one file named
# twice, however spelt (relative names are the launcher's), is refused
# before anything is written, the input kept; output that cannot be written
# fails the run.
python3 - "$source/scripts" <<'PYTHON'
import sys
sys.path.insert(0, sys.argv[1])
import speak
with open("in.pkt", "wb") as out:
    out.write(speak.open_request(3, "/nonexistent.chn", 11025) * 2)
PYTHON
cp in.pkt kept.pkt
mkdir sub
for named_twice in "-file in.pkt -output in.pkt" "-file in.pkt -log sub/../in.pkt" "-output ./in.pkt" \
  "-output new.pkt -log ./new.pkt"; do
  # shellcheck disable=SC2086
  if "$build/bin/tts" $named_twice <in.pkt >/dev/null 2>twice.txt; then
    echo "one file named twice was not refused: $named_twice"
    exit 1
  fi
  grep -q TTS46807 twice.txt || { echo "no message for one file named twice: $named_twice"; cat twice.txt; exit 1; }
  cmp in.pkt kept.pkt || { echo "the input was changed: $named_twice"; exit 1; }
  [ ! -e new.pkt ] || { echo "a file named twice was made: $named_twice"; exit 1; }
done
if "$build/bin/tts" -file in.pkt -output /dev/full 2>full.txt; then
  echo "output that could not be written was reported as written"
  exit 1
fi
[ "$(grep -c "caught on writing to a pipe" full.txt)" = 1 ] ||
  { echo "not one message for the full device"; cat full.txt; exit 1; }
# Both clients (speak.py handing over) refuse a WAV file that is a text of
# the run, however spelt or linked, or named for two texts, before the
# engine runs: the files stay as they were.
echo "Hello." >notes.txt
cp notes.txt kept.txt
ln notes.txt hard.txt
for client in "$build/bin/tts_speak" "python3 $source/scripts/speak.py"; do
  for same in "notes.txt @notes.txt" "sub/../notes.txt @./notes.txt" "hard.txt @notes.txt" \
    "one.wav One. ./one.wav Two."; do
    # shellcheck disable=SC2086
    if $client "$build/bin/tts" "" "" 11025 $same >/dev/null 2>same.txt; then
      echo "a text or a WAV file named twice was not refused: $client $same"
      exit 1
    fi
    grep -q "^cannot write .*same file" same.txt || { echo "no message for $client $same"; cat same.txt; exit 1; }
    cmp notes.txt kept.txt || { echo "the text was changed: $client $same"; exit 1; }
    [ ! -e one.wav ] || { echo "a WAV file named twice was made: $client $same"; exit 1; }
  done
  # shellcheck disable=SC2094 # reading and writing one file is the case refused
  if $client "$build/bin/tts" "" "" 11025 notes.txt - <notes.txt >/dev/null 2>same.txt; then
    echo "the standard input's file was replaced: $client"
    exit 1
  fi
  cmp notes.txt kept.txt || { echo "the standard input's file was changed: $client"; exit 1; }
done
if [ ! -f "$build/data/voices/kal11usenm.inv" ] || [ ! -f "$build/data/languages/engusg/xengusg.cache" ]; then
  echo "the build generated no voice data"
  # The test script requires the data: a skip there would pass unchecked.
  [ "${TTS_REQUIRE_TEST_DATA:-}" = 1 ] && exit 1
  exit 77
fi
text="Hello world. Good morning."
python3 - "$source/scripts" "$build/bin/tts" "$text" <<'PYTHON'
import sys, wave
sys.path.insert(0, sys.argv[1])
import speak
audio = speak.speak(sys.argv[2], "", "", 11025, sys.argv[3])
with wave.open("python.wav", "wb") as out:
    out.setnchannels(1)
    out.setsampwidth(2)
    out.setframerate(11025)
    out.writeframes(audio)
PYTHON
"$build/bin/tts_speak" "$build/bin/tts" "" "" 11025 native.wav "$text" >/dev/null
cmp python.wav native.wav
# A pipe gets the WAV as it is made (its sizes unknown then): a standard
# reader reads the same samples from it.
"$build/bin/tts_speak" "$build/bin/tts" "" "" 11025 /dev/stdout "$text" 2>/dev/null | sox -t wav - -t raw piped.raw
tail -c +45 python.wav | cmp - piped.raw
# Started with its standard streams closed, either client (and the engine
# it runs) still writes the same WAV; a private file replaced stays private.
for client in "$build/bin/tts_speak" "python3 $source/scripts/speak.py"; do
  rm -f closed.wav
  $client "$build/bin/tts" "" "" 11025 closed.wav "$text" <&- >&- 2>&- ||
    { echo "closed streams failed: $client"; exit 1; }
  cmp python.wav closed.wav
  chmod 600 closed.wav
  $client "$build/bin/tts" "" "" 11025 closed.wav "$text" >/dev/null
  [ "$(stat -c %a closed.wav)" = 600 ] || { echo "a private file was made readable: $client"; exit 1; }
done
# Any other program in the launcher's place is run as given (a script that
# notes its run and hands over to the launcher); the launcher itself the
# client skips, running its engine directly, to the same WAV.
cat >wrapper.sh <<WRAPPER
#!/bin/sh
echo run >>"$work/wrapper.log"
exec "$build/bin/tts" "\$@"
WRAPPER
chmod +x wrapper.sh
"$build/bin/tts_speak" "$work/wrapper.sh" "" "" 11025 wrapped.wav "$text" >/dev/null
cmp python.wav wrapped.wav
grep -q run wrapper.log || { echo "the program given was not run"; exit 1; }
# The launcher makes a relative "-dir" name a folder where it was started:
# the set-up file given on its command line is found there, and a missing
# one is reported with the absolute path.
mkdir channels
cp "$build/data/channels/xengusg.11m.chn" channels/
"$build/bin/tts" -dir channels -setup xengusg.11m.chn -log found.log </dev/null >/dev/null || true
if grep -q TTS46507 found.log; then
  echo "the launcher did not pass the relative set-up folder"
  cat found.log
  exit 1
fi
"$build/bin/tts" -dir elsewhere -setup xengusg.11m.chn -log missing.log </dev/null >/dev/null || true
grep -q "$work/elsewhere/xengusg.11m.chn" missing.log || { echo "no absolute folder in the message"; cat missing.log; exit 1; }
# Without "-dir" the launcher's own channel folder is named by its full
# path, not by one relative to the engine's folder.
"$build/bin/tts" -setup missing.chn -log default.log </dev/null >/dev/null || true
channels=$(cd "$build/data/channels" && pwd -P)
grep -qx "$channels/missing.chn" default.log ||
  { echo "the default channel folder is not named by its full path"; cat default.log; exit 1; }
if "$build/bin/tts_speak" "$build/bin/tts" "" "" 11025 missing/out.wav "$text" >out.txt 2>err.txt; then
  echo "an unwritable WAV was reported as written"
  exit 1
fi
grep -q "cannot write missing/out.wav" err.txt || { echo "no message for the unwritable WAV"; cat err.txt; exit 1; }
if grep -q TTS err.txt; then
  echo "the engine reported a fault when the client stopped"
  cat err.txt
  exit 1
fi
# Typographic characters are spelled in Latin-1 (curly quotes, a dash, an
# ellipsis), one with no Latin-1 form is left out with a note: the same WAV
# as the plain text. A set-up file's name is never changed.
"$build/bin/tts_speak" "$build/bin/tts" "" "" 11025 plain.wav "Don't say \"no\" - it's fine..." >/dev/null
"$build/bin/tts_speak" "$build/bin/tts" "" "" 11025 curly.wav \
  "Don’t say “no” — it’s fine… 🙂" >/dev/null 2>curly.txt
cmp plain.wav curly.wav
grep -q "no Latin-1 form left out of the text: 1" curly.txt || { echo "no note of the character left out"; cat curly.txt; exit 1; }
if "$build/bin/tts_speak" "$build/bin/tts" "" "xengusg’.chn" 11025 name.wav "Hi." >/dev/null 2>name.txt; then
  echo "a set-up file name outside Latin-1 was changed and used"
  exit 1
fi
grep -q "not Latin-1" name.txt || { echo "no message for the set-up file name"; cat name.txt; exit 1; }
