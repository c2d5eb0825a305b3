#!/usr/bin/env bash
# Installs what is needed; runs the main job as a user runs it
# (scripts/run-engine.sh: a Release build file by file with the default
# compiler, warnings as errors) and checks its WAV files; builds everything
# with AddressSanitizer and UndefinedBehaviorSanitizer (clang, so that the
# fuzz targets are coverage-guided), compiles each test file alone, as the
# default build compiles it, without its unity batch or the precompiled
# header (the libraries' files are compiled so by the main job's build,
# each fuzz target's by this one), and runs every test, fuzz targets
# included;
# then the threaded server and channel tests under ThreadSanitizer
# (TTS_TSAN=0 skips that pass); then, in the main job's Release build, the
# clients' tests and every test that skipped itself under the sanitizers,
# and the benchmarks' files compiled alone (TTS_RELEASE=0 skips the main
# job and that pass). The tests require the data the build makes, and a
# test that skipped in every configuration that ran it fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# A test whose data is missing fails, naming it, instead of skipping.
export TTS_REQUIRE_TEST_DATA=1

jobs=$(nproc)
# Each step's time, wall-clock and of the processor (its programs' user and
# system time, all cores together), for the budget.
ticks=$(getconf CLK_TCK)
child_ticks() { awk '{ print $16 + $17 }' "/proc/$$/stat"; }
step_wall=$SECONDS step_ticks=$(child_ticks)
step_done() {
  local now
  now=$(child_ticks)
  echo "time: $1: $(( SECONDS - step_wall )) s, $(( (now - step_ticks) / ticks )) s of processor time"
  step_wall=$SECONDS step_ticks=$now
}
# Runs a test program in DIR, its output kept in LOG and its results in
# LOG's folder's gtest-results, and counts the tests it passed.
gtest_run() {
  local log=$1 dir=$2 n xml
  shift 2
  xml="$PWD/$(dirname "$log")/gtest-results/$(basename "$1").xml"
  (cd "$dir" && GTEST_OUTPUT="xml:$xml" "$@") | tee "$log"
  n=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$log" | tail -1)
  total=$(( total + ${n:-0} ))
}
total=0
data_from="-DTTS_DATA_FROM="
if [ "${TTS_RELEASE:-1}" = "1" ]; then
  # The README's first command, as a user runs it, then its WAV files.
  rm -f out/sentence.wav out/paragraph.wav out/italiano.wav
  CXXFLAGS="${CXXFLAGS:-} -Werror" bash scripts/run-engine.sh
  python3 scripts/check-main-job.py 16000 out/sentence.wav 6 \
    out/paragraph.wav "$(wc -w < data/texts/paragraph.txt)" out/italiano.wav 11
  total=1
  step_done "main job"
  # The sanitized build copies the data the release build converted: the
  # converters under the sanitizers would take minutes more.
  data_from="-DTTS_DATA_FROM=$PWD/build/release"
fi

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DTTS_SANITIZE=ON -DTTS_BUILD_BENCHMARKS=OFF \
  -DTTS_PRECOMPILE_HEADERS=ON -DTTS_TEST_SHARD_FILES=2 -DTTS_UNITY_BUILD=ON \
  -DTTS_CHECK_HEADERS=OFF "$data_from" ${TTS_CMAKE_ARGS:-} >/dev/null
cmake --build build/sanitize -j "$jobs"
step_done "sanitizer build"
# The default build compiles the test files one by one, without the
# precompiled header: each alone, with its batch's flags less that header,
# so that none leans on what a batch mate or the header included (a test or
# fuzz header is compiled so within each file that includes it).
python3 scripts/compile-alone.py -j "$jobs" build/sanitize '/tests/'
step_done "test files alone"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The fuzz targets share one budget of wall-clock time (TTS_FUZZ_BUDGET
# seconds, all cores busy), from 2 to 15 seconds each.
fuzz_targets=$(ctest --test-dir build/sanitize -N -R '^fuzz\.' | grep -c 'fuzz\.' || true)
budget=${TTS_FUZZ_BUDGET:-120}
if [ "$fuzz_targets" -gt 0 ]; then
  per=$(( budget * jobs / fuzz_targets ))
  [ "$per" -lt 2 ] && per=2
  [ "$per" -gt 15 ] && per=15
  export TTS_FUZZ_SECONDS=${TTS_FUZZ_SECONDS:-$per}
fi

# Longest tests first: ctest orders by the costs it recorded in earlier
# runs of the same build folder.
rm -rf build/sanitize/gtest-results build/sanitize/row-skips
ctest --test-dir build/sanitize --output-on-failure -j "$jobs" \
  --output-junit "$PWD/build/sanitize/ctest-results.xml" | tee build/sanitize/ctest.log
# The test programs run in shards: count their tests one by one, and each
# fuzz target as one.
total=$(( total + fuzz_targets ))
while IFS= read -r program; do
  n=$("$program" --gtest_list_tests | grep -c '^  ' || true)
  total=$(( total + n ))
done < <(find build/sanitize -name '*_tests' -type f -perm -u+x)
step_done "sanitizer tests"

if [ "${TTS_TSAN:-1}" = "1" ]; then
  # The threaded server, channel, event and synthesis tests under
  # ThreadSanitizer, in a build of their own (only their programs and the
  # engine).
  cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ -DTTS_SANITIZE_THREAD=ON -DTTS_BUILD_BENCHMARKS=OFF -DTTS_UNITY_BUILD=ON \
    ${TTS_CMAKE_ARGS:-} >/dev/null
  cmake --build build/tsan -j "$jobs" --target server_tests oslayer_tests reslpccs_tests tts
  rm -rf build/tsan/gtest-results build/tsan/ctest-results.xml build/tsan/row-skips
  export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
  # This build has no voice data: its voice tests skip here (they run under
  # the other sanitizers, and the skips are checked at the end).
  tsan_run() { TTS_REQUIRE_TEST_DATA=0 gtest_run "build/tsan/$(basename "$1").log" . "$@"; }
  tsan_run build/tsan/ttslibs/server/server_tests \
    --gtest_filter='EngineHostile*:*EngineUnreadReplies*:ThreadedChannel*:Lockable*:Event*:PacketQueue*:EngineChannel*:ServerLoop*:StepGate*:EngineSilentClient*:*EngineRequestOrder*:*RequestsSentWithExit*:*EngineTranscriptionDuringSpeech*:*EngineRequestDuringSpeech*:EngineInertRequest*:*EngineTranscriptionTest*:*EngineLongTranscription*:*EngineCutSpeech*:*EngineValues*:*EngineRequestBeforePause*:*EngineTranscriptionInProgress*:*EngineValueOwners*:*EngineSameValue*:*EngineRequestFlood*:*EngineVariableBound*:*EngineValueEffect*threaded:*EngineUnownedValue*threaded:*EngineSpeakerParameters*:*EngineValueMessages*:*ChannelStop*:EngineFrontEndBounds*Stops*:EngineFrontEndBounds*InLineChannel*:*EngineSpeechEnds*threaded:*EngineHeldRead*threaded'
  # The lease's break handler too (ThreadSanitizer reports what is not safe
  # in a signal's handler), where another process breaks it: its same-thread
  # cases would wait out the kernel's break time, the signal held back.
  tsan_run build/tsan/genlibs/oslayer/oslayer_tests --gtest_filter='ManualResetEvent*:OSThread*:FileMappingTest.*AnotherProcess*'
  tsan_run build/tsan/ttslibs/reslpccs-initial/reslpccs_tests \
    --gtest_filter='aResLPCChannelTest.*:ResLPCEarlyAudioTest.*'
  step_done "ThreadSanitizer build and tests"
fi

if [ "${TTS_RELEASE:-1}" = "1" ]; then
  # In that Release build: the clients' tables, whose descriptor and memory
  # limit rows the sanitizers cannot run, and every test program's tests
  # that skipped themselves under the sanitizers.
  cmake -S . -B build/release -DTTS_BUILD_TESTS=ON -DTTS_PRECOMPILE_HEADERS=ON -DTTS_BUILD_BENCHMARKS=ON >/dev/null
  skipped=$(python3 scripts/test-skips.py sanitized build/sanitize/gtest-results)
  programs=$(printf '%s\n' "$skipped" | awk 'NF { print $1 }')
  # shellcheck disable=SC2086
  cmake --build build/release -j "$jobs" --target itadata_measure engdata_measure $programs
  rm -rf build/release/gtest-results build/release/row-skips
  ctest --test-dir build/release --output-on-failure -j "$jobs" \
    -R '^server\.(speak_clients|speak_outputs)$' --output-junit "$PWD/build/release/ctest-results.xml" |
    tee build/release/ctest.log
  n=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2/p' build/release/ctest.log)
  total=$(( total + ${n:-0} ))
  while read -r program filter; do
    [ -n "$program" ] || continue
    path=$(find build/release -name "$program" -type f -perm -u+x | head -1)
    gtest_run "build/release/$program.log" "$(dirname "$path")" "./$program" --gtest_filter="$filter"
  done <<< "$skipped"
  # The benchmarks, which no other build compiles, and the fuzz targets'
  # replay driver (clang links libFuzzer instead): each file alone.
  python3 scripts/compile-alone.py --plain -j "$jobs" build/release '/bench/|/cmake/fuzz_driver\.cpp$'
  step_done "Release tests"
  # A check that skips wherever it runs cannot fail: each build's
  # GoogleTest results, ctest's results and the tables' skipped rows.
  python3 scripts/test-skips.py everywhere build/sanitize build/release \
    $( [ "${TTS_TSAN:-1}" = "1" ] && echo build/tsan )
fi
# Every step above stops the script on a failure, so all that ran passed.
echo "tests: ${total} passed, 0 failed"
