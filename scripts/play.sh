#!/usr/bin/env bash
# Installs what the game needs, builds the game alone (no tests, no benchmarks) into
# ./build-play and starts it in a window. Options go to the game, e.g. --storage DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --play
BUILD_DIR=build-play CMAKE_OPTIONS=-DVESPERINE_TESTS=OFF bash scripts/build.sh
exec ./build-play/vesperine "$@"
