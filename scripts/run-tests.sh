#!/usr/bin/env bash
# Installs what is needed, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang, so that the fuzz targets are
# coverage-guided) and runs every test, fuzz targets included.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DTTS_SANITIZE=ON -DTTS_BUILD_BENCHMARKS=OFF \
  -DTTS_FUZZ_SECONDS="${TTS_FUZZ_SECONDS:-15}" >/dev/null
cmake --build build/sanitize
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/sanitize --output-on-failure -j "$(nproc)"

# Optional (TTS_TSAN=1): the server's threaded tests under ThreadSanitizer,
# in a build of their own (only the server's test program and the engine).
if [ "${TTS_TSAN:-0}" = "1" ]; then
  cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ -DTTS_SANITIZE_THREAD=ON -DTTS_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build build/tsan --target server_tests tts
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 build/tsan/ttslibs/server/server_tests \
    --gtest_filter='EngineHostile*:*EngineUnreadReplies*:ThreadedChannel*:Lockable*:Event*:PacketQueue*:EngineChannel*'
fi
