#!/usr/bin/env bash
# Fails, naming the files, when a C++ source of ours differs from .clang-format.
# To reformat everything: bash scripts/check-format.sh --fix
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -d '' files < <(find src tests bench tools -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/vesperine-format.log; then
  grep -oE '^[^ :]+\.(cpp|h):[0-9]+:[0-9]+: (error|warning)' /tmp/vesperine-format.log | cut -d: -f1 | sort -u |
    sed 's/$/: not formatted (bash scripts\/check-format.sh --fix)/' >&2
  exit 1
fi
