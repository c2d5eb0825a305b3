#!/usr/bin/env bash
# Installs what is needed, builds the engine (Release) with its English data
# kit and voice, and runs the main job: a sentence and a bundled paragraph
# are spoken on the default American English channel into WAV files.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTTS_BUILD_TESTS=OFF -DTTS_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/release --target tts voicedata_generate engdata_generate
mkdir -p out
python3 scripts/speak.py build/release/ttslibs/server/tts data/channels xengusg.16m.chn 16000 \
  out/sentence.wav "Hello world. This is a test." \
  out/paragraph.wav "$(cat data/texts/paragraph.txt)"
echo "The WAV files are in out/."
