#!/usr/bin/env bash
# Installs what is needed, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang, so that the fuzz targets are
# coverage-guided) and runs every test, fuzz targets included; then the
# threaded server and channel tests under ThreadSanitizer (TTS_TSAN=0 skips
# that pass), and a g++ build of the engine (TTS_GCC=0 skips it).
#
# Time on a 2-core machine (a fresh clone under taskset -c 0,1, nproc 2,
# Debian packages already installed): 24 minutes (sanitize build 12, tests
# 5.5, ThreadSanitizer build and tests 2.5, g++ build 4); 67 minutes before
# the libraries and test programs compiled in unity batches.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DTTS_SANITIZE=ON -DTTS_BUILD_BENCHMARKS=OFF \
  -DTTS_PRECOMPILE_HEADERS=ON -DTTS_TEST_SHARD_FILES=2 -DTTS_UNITY_BUILD=ON ${TTS_CMAKE_ARGS:-} >/dev/null
cmake --build build/sanitize -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The fuzz targets share one budget of wall-clock time (TTS_FUZZ_BUDGET
# seconds, all cores busy), from 2 to 15 seconds each.
fuzz_targets=$(ctest --test-dir build/sanitize -N -R '^fuzz\.' | grep -c 'fuzz\.' || true)
budget=${TTS_FUZZ_BUDGET:-180}
if [ "$fuzz_targets" -gt 0 ]; then
  per=$(( budget * jobs / fuzz_targets ))
  [ "$per" -lt 2 ] && per=2
  [ "$per" -gt 15 ] && per=15
  export TTS_FUZZ_SECONDS=${TTS_FUZZ_SECONDS:-$per}
fi

# Longest tests first: ctest orders by the costs it recorded in earlier
# runs of the same build folder.
ctest --test-dir build/sanitize --output-on-failure -j "$jobs" | tee build/sanitize/ctest.log
# The test programs run in shards: count their tests one by one, and each
# fuzz target as one.
total=$fuzz_targets
while IFS= read -r program; do
  n=$("$program" --gtest_list_tests | grep -c '^  ' || true)
  total=$(( total + n ))
done < <(find build/sanitize -name '*_tests' -type f -perm -u+x)

if [ "${TTS_TSAN:-1}" = "1" ]; then
  # The threaded server, channel, event and synthesis tests under
  # ThreadSanitizer, in a build of their own (only their programs and the
  # engine).
  cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ -DTTS_SANITIZE_THREAD=ON -DTTS_BUILD_BENCHMARKS=OFF -DTTS_UNITY_BUILD=ON \
    ${TTS_CMAKE_ARGS:-} >/dev/null
  cmake --build build/tsan -j "$jobs" --target server_tests oslayer_tests reslpccs_tests tts
  export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
  tsan_run() {
    local log="build/tsan/$(basename "$1").log"
    "$@" | tee "$log"
    local n
    n=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$log" | tail -1)
    total=$(( total + ${n:-0} ))
  }
  tsan_run build/tsan/ttslibs/server/server_tests \
    --gtest_filter='EngineHostile*:*EngineUnreadReplies*:ThreadedChannel*:Lockable*:Event*:PacketQueue*:EngineChannel*:ServerLoop*:StepGate*:EngineSilentClient*:*EngineRequestOrder*:*RequestsSentWithExit*:*EngineTranscriptionDuringSpeech*:*EngineRequestDuringSpeech*:EngineInertRequest*:*EngineTranscriptionTest*:*EngineLongTranscription*:*EngineCutSpeech*:*EngineValues*:*EngineRequestBeforePause*:*EngineTranscriptionInProgress*:*EngineValueOwners*:*EngineSameValue*'
  tsan_run build/tsan/genlibs/oslayer/oslayer_tests --gtest_filter='ManualResetEvent*:OSThread*'
  tsan_run build/tsan/ttslibs/reslpccs-initial/reslpccs_tests \
    --gtest_filter='aResLPCChannelTest.*:ResLPCEarlyAudioTest.*'
fi

if [ "${TTS_GCC:-1}" = "1" ]; then
  # The engine and its tools must also build with g++, warning-free.
  cmake -S . -B build/gcc -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ \
    -DTTS_BUILD_TESTS=OFF -DTTS_BUILD_BENCHMARKS=OFF -DTTS_UNITY_BUILD=ON -DCMAKE_CXX_FLAGS=-Werror \
    ${TTS_CMAKE_ARGS:-} >/dev/null
  cmake --build build/gcc -j "$jobs" --target tts engdata_convert voicedata_convert itadata_convert itadata_measure
fi
# Every step above stops the script on a failure, so all that ran passed.
echo "tests: ${total} passed, 0 failed"
