#!/usr/bin/env bash
# Fails, naming the files, when a C++ source differs from what clang-format
# makes of it under .clang-format. `scripts/check-format.sh --fix` rewrites
# them instead. One version, 19, gives the verdict on every machine: Debian
# 12 and 13 both have it, and each clang-format release writes some forms
# its own way (`bool Options::*flag` against `bool Options::* flag`).
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$root"
need_packages clang-format-19
format=clang-format-19
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' '*.h.in')
else
  mapfile -t files < <(find src tests fuzz bench \( -name '*.cpp' -o -name '*.h' -o -name '*.h.in' \))
fi
if [ "${1:-}" = --fix ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
# One clang-format for all files: it names each place that differs.
if ! report=$("$format" --dry-run --Werror "${files[@]}" 2>&1); then
  echo "error: not formatted as .clang-format says (scripts/check-format.sh --fix):" >&2
  grep -o '^[^:]*:[0-9]*' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
  exit 1
fi
echo "formatting: ${#files[@]} files checked by $("$format" --version | head -n 1)" >&2
