#!/usr/bin/env bash
# Installs what is needed, builds the engine (Release) and runs its main job
# on the bundled default data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTTS_BUILD_TESTS=OFF -DTTS_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/release --target tts
bash scripts/demo.sh build/release/ttslibs/server/tts
