#!/usr/bin/env bash
# Builds the libFuzzer targets with AddressSanitizer and UndefinedBehavior-
# Sanitizer and runs each for the given number of seconds (default 30).
# New inputs go to a scratch directory; the committed seeds stay as they are.
#   scripts/fuzz.sh 600          # ten minutes per target
#   scripts/fuzz.sh 60 fuzz_trim # one target
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$root"
seconds="${1:-30}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # Every target: one per source file, as fuzz/CMakeLists.txt builds them.
  for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

need_packages "${packages_build[@]}" "${packages_fuzz[@]}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in "${targets[@]}"; do
  mkdir -p "$scratch/$target"
  echo "== $target: $seconds s" >&2
  # -timeout: one input taking over 10 s is a hang worth a report.
  build/fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$scratch/" "$scratch/$target" "fuzz/corpus/$target" 2>"$scratch/$target.log" || {
    tail -40 "$scratch/$target.log" >&2
    echo "FAILED: $target (artifacts in the log above)" >&2
    exit 1
  }
  grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$scratch/$target.log" \
    | sed "s/^/  $target /" >&2
done
echo "fuzzers: ${#targets[@]} passed, 0 failed" >&2
