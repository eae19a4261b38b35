#!/usr/bin/env bash
# Builds the program and its tests for the other architectures that Debian
# releases and runs them under qemu-user, one lane each, by Debian's name:
#   arm64            64-bit ARM, little-endian, without x86's BMI2, so on the
#                    portable Keccak;
#   armhf            32-bit ARMv7;
#   i386             32-bit x86 (the tests under qemu-i386; the program
#                    natively where the kernel runs i386 programs);
#   ppc64el          64-bit POWER, little-endian;
#   s390x            IBM Z, big-endian;
#   x86_64-baseline  this machine's x86-64 build, its test programs run on
#                    qemu's baseline CPU (no BMI1, BMI2 or AVX), so that the
#                    choices made where those are missing are tested too.
# The CAVP vector files are read from the host. Tests that would see the
# emulator's ways instead of the program's skip, each saying why; so do the
# "package" label and, but on the 32-bit lanes, where 32-bit offsets would
# cut a file short, the "slow" one. Each lane but x86_64-baseline then
# builds the Debian package for its architecture and checks it
# (scripts/package.sh, scripts/check-package.sh).
#   scripts/test-cross.sh                # every lane
#   scripts/test-cross.sh s390x i386     # those
# Needs root (or sudo) once per boot, to register qemu with binfmt_misc.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$root"
lanes=("$@")
if [ ${#lanes[@]} -eq 0 ]; then
  lanes=(arm64 armhf i386 ppc64el s390x)
  [ "$(uname -m)" = x86_64 ] && lanes+=(x86_64-baseline)
fi

packages=("${packages_build[@]}" "${packages_emulate[@]}" python3-cryptography-vectors)
for lane in "${lanes[@]}"; do
  if [ "$lane" = x86_64-baseline ]; then
    [ "$(uname -m)" = x86_64 ] || { echo "error: x86_64-baseline needs an x86-64 machine" >&2; exit 1; }
  elif [ -n "${cross_triplet[$lane]:-}" ]; then
    packages+=("g++-${cross_triplet[$lane]}")
    [ "$lane" = i386 ] && packages+=("${packages_i386[@]}")
  else
    echo "error: unknown lane $lane (${!cross_triplet[*]} x86_64-baseline)" >&2
    exit 1
  fi
done
need_packages "${packages[@]}"

jobs="$(nproc)"
for lane in "${lanes[@]}"; do
  start=$SECONDS
  echo "== $lane: build" >&2
  build="build/cross/$lane/build"
  sysroot="" emulation=() labels='slow|package'
  if [ "$lane" != x86_64-baseline ]; then
    # The tests start the built executable by its path: binfmt_misc hands a
    # foreign executable to qemu, as Debian's qemu-user-binfmt describes it.
    need_emulation "$lane"
    sysroot="$(cross_sysroot "$lane")"
    emulation=(cross_run "$lane")
    case "$lane" in armhf | i386) labels=package ;; esac
  fi
  DIGEST_CROSS_SYSROOT="$sysroot" cmake --preset "cross-$lane" >/dev/null
  cmake --build --preset "cross-$lane" --parallel "$jobs"
  echo "== $lane: tests under qemu" >&2
  "${emulation[@]}" ctest --test-dir "$build" --output-on-failure -j"$jobs" -LE "$labels"
  # What skipped, and why (GoogleTest prints the reason after "Skipped").
  grep -h -A1 ': Skipped$' "$build"/Testing/Temporary/LastTest.log | grep -v -e '^--$' -e ': Skipped$' |
    sort | uniq -c | sed "s/^ */  $lane skipped: /" >&2 || true
  if [ -n "$sysroot" ]; then
    echo "== $lane: Debian package" >&2
    scripts/check-package.sh "$(scripts/package.sh "$lane")"
  fi
  echo "== $lane: $((SECONDS - start)) s" >&2
done
