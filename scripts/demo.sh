#!/usr/bin/env bash
# The engine's main job on the bundled default data.
set -euo pipefail
tts="$1"
"$tts" -version || true
