#!/usr/bin/env bash
# Builds the libFuzzer targets with AddressSanitizer and UndefinedBehavior-
# Sanitizer and runs each for the given number of seconds (default 30), as
# the tests of the preset fuzz (two at a time on two cores).
#   scripts/fuzz.sh 600          # ten minutes per target
#   scripts/fuzz.sh 60 fuzz_trim # one target
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$root"
seconds="${1:-30}"
shift || true
need_packages "${packages_build[@]}" "${packages_fuzz[@]}"
cmake --preset fuzz -DDIGEST_FUZZ_SECONDS="$seconds" >/dev/null
cmake --build --preset fuzz
filter=()
[ $# -eq 0 ] || filter=(-R "^($(IFS='|'; echo "$*"))\$")
ctest --preset fuzz "${filter[@]}"
# What each explored.
awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
     /stat::(number_of_executed_units|peak_rss_mb)/ { print "  " name, $1, $2 }' \
  build/fuzz/Testing/Temporary/LastTest.log >&2
