#!/usr/bin/env bash
# Builds everything and runs every test:
#   0. that the sources are formatted as .clang-format says;
#   1. the release build's test suite;
#   2. the build a user gets from a plain cmake (no warnings, right layout);
#   3. each libFuzzer target for FUZZ_SECONDS (default 30);
#   4. the whole test suite again under AddressSanitizer and
#      UndefinedBehaviorSanitizer, where any report fails the run;
#   5. the whole test suite again built by clang with its own standard
#      library, libc++;
#   6. the test suite built for every other architecture that Debian
#      releases (arm64, armhf, i386, ppc64el, s390x) and for x86-64 without
#      BMI1 and BMI2, run under qemu-user, and the Debian packages for those
#      architectures (scripts/test-cross.sh).
#   scripts/test.sh           # all of it
#   scripts/test.sh --quick   # steps 0 and 1, without the tests labelled
#                             # "slow" (inputs of GiB) or "package" (the
#                             # Debian package, built twice, and lintian)
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$root"
quick=
[ "${1:-}" = --quick ] && quick=1
packages=("${packages_build[@]}" "${packages_test[@]}")
[ -n "$quick" ] || packages+=("${packages_fuzz[@]}" "${packages_libcxx[@]}" "${packages_package[@]}")
need_packages "${packages[@]}"
jobs="$(nproc)"

# step NAME: ends the step before (saying how long it took) and begins NAME.
step_name="" step_start=$SECONDS
step() {
  [ -z "$step_name" ] || echo "== $step_name: $((SECONDS - step_start)) s" >&2
  step_name="$1" step_start=$SECONDS
  [ -z "$1" ] || echo "== $1" >&2
}

step formatting
scripts/check-format.sh

step "release build and tests"
cmake --preset test >/dev/null
cmake --build --preset test --parallel "$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs" ${quick:+-LE 'slow|package'}
if [ -n "$quick" ]; then
  step ""
  exit 0
fi

step "plain build"
scripts/check-plain-build.sh

step fuzzers
scripts/fuzz.sh "${FUZZ_SECONDS:-30}"

step "tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --parallel "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

step "tests built by clang with libc++"
cmake --preset clang-libc++ >/dev/null
cmake --build --preset clang-libc++ --parallel "$jobs"
ctest --test-dir build/clang-libc++ --output-on-failure -j"$jobs" -LE 'slow|package'

step "other architectures under qemu-user"
scripts/test-cross.sh
step ""
