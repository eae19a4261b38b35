#!/usr/bin/env bash
# Builds everything and runs every test, one lane after another; each lane
# but the checks of formatting, of the plain build and of the packages is a
# workflow preset of CMakePresets.json, which `cmake --workflow --preset
# LANE` runs alone:
#   formatting      the sources as .clang-format says; the generated presets
#                   as scripts/gen_presets.py writes them; each lane's
#                   selection of tests (scripts/check-test-selection.py);
#   release         the release build's test suite (the Debian package, built
#                   twice, among it);
#   plain build     what a plain cmake builds: no warnings, right layout
#                   (scripts/check-plain-build.sh);
#   fuzz            each libFuzzer target for FUZZ_SECONDS (default 30);
#   sanitize        the whole suite again under AddressSanitizer and
#                   UndefinedBehaviorSanitizer, where any report fails it;
#   clang-libc++    the suite built by clang with its own standard library;
#   cross-ARCH      the suite for every other architecture Debian releases
#                   and for x86-64 without BMI1 and BMI2, under qemu-user,
#                   with each architecture's package (scripts/test-cross.sh);
#   debian13        the suite but the slow tests in a Debian 13 root, then the
#                   package installed there and typed at in the three
#                   shells, and each other architecture's package installed
#                   and run (scripts/test-debian13.sh; skipped, saying why,
#                   where it cannot run).
#   scripts/test.sh           # all of it
#   scripts/test.sh --quick   # formatting and release, without the tests
#                             # labelled "slow" (inputs of GiB) or "package"
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$root"
quick=
[ "${1:-}" = --quick ] && quick=1
packages=("${packages_build[@]}" "${packages_test[@]}")
[ -n "$quick" ] || packages+=("${packages_fuzz[@]}" "${packages_libcxx[@]}" "${packages_package[@]}")
need_packages "${packages[@]}"
export CMAKE_BUILD_PARALLEL_LEVEL="$(nproc)" CTEST_PARALLEL_LEVEL="$(nproc)"

# step NAME: ends the step before (saying how long it took) and begins NAME.
step_name="" step_start=$SECONDS
step() {
  [ -z "$step_name" ] || echo "== $step_name: $((SECONDS - step_start)) s" >&2
  step_name="$1" step_start=$SECONDS
  [ -z "$1" ] || echo "== $1" >&2
}
# lane PRESET: the workflow preset, its configure step's report left out.
lane() { cmake --workflow --preset "$1" | grep -v '^-- '; }

step formatting
scripts/check-format.sh
scripts/gen_presets.py --check
scripts/check-test-selection.py

if [ -n "$quick" ]; then
  step release-quick
  lane release-quick
  step ""
  exit 0
fi
step release
lane release

step "plain build"
scripts/check-plain-build.sh

step fuzz
scripts/fuzz.sh "${FUZZ_SECONDS:-30}"

step sanitize
lane sanitize

step clang-libc++
lane clang-libc++

step "other architectures under qemu-user"
scripts/test-cross.sh

step debian13
scripts/test-debian13.sh
step ""
