#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite, then runs it again
# in the sanitizer build (scripts/sanitize.sh); VESPERINE_SANITIZE=0 leaves that out.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Every C++ source follows .clang-format (bash scripts/check-format.sh --fix reformats).
bash scripts/check-format.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
(cd build && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
# The same suite again under AddressSanitizer and UndefinedBehaviorSanitizer, with the fuzz
# targets' regression runs, unless VESPERINE_SANITIZE=0.
if [ "${VESPERINE_SANITIZE:-1}" != 0 ]; then
  bash scripts/sanitize.sh
fi
