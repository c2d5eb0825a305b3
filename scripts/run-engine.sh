#!/usr/bin/env bash
# Installs what is needed, builds the engine (Release) with its English and
# Italian data kits and voices, and runs the main job: a sentence and a
# bundled paragraph are spoken on the default American English channel at
# 16 kHz, and an Italian sentence on the default Italian male channel at
# 16 kHz, into WAV files, through the build tree's bin/tts (the engine with
# the channel files of the build tree's data folder).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTTS_BUILD_TESTS=OFF -DTTS_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/release --target tts engine_data
mkdir -p out
build/release/bin/tts_speak build/release/bin/tts "" xengusg.16m.chn 16000 \
  out/sentence.wav "Hello world. This is a test." \
  out/paragraph.wav "$(cat data/texts/paragraph.txt)"
build/release/bin/tts_speak build/release/bin/tts "" xitaits.16m.chn 16000 \
  out/italiano.wav "Buongiorno, come stai? Oggi è il 14 dicembre 2026 e fa freddo."
echo "The WAV files are in out/."
