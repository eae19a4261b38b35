#!/usr/bin/env bash
# Builds the program and its tests for the other architectures of
# cmake/architectures.txt (those that Debian releases) and runs them under
# qemu-user, one lane each, by Debian's name, plus x86_64-baseline: this
# machine's x86-64 build, its test programs run on qemu's baseline CPU (no
# BMI1, BMI2 or AVX), so that the choices made where those are missing are
# tested too. Each lane is the workflow preset cross-LANE; this script first
# installs the cross compiler, fetches the target's libraries into
# build/cross/ARCH/sysroot and registers qemu with binfmt_misc, and after it
# reports what the tests skipped and, for an architecture, builds its Debian
# package and checks it (scripts/package.sh, scripts/check-package.sh).
# The CAVP vector files are read from the host. Tests that would see the
# emulator's ways instead of the program's skip, each saying why.
#   scripts/test-cross.sh                # every lane
#   scripts/test-cross.sh s390x i386     # those
# An architecture that this machine's Debian lacks (riscv64 before Debian
# 13: cmake/architectures.txt, column release) has its lane run in
# scripts/test-debian13.sh's Debian 13 root, whose apt has its cross
# compiler and libraries.
# Needs root (or sudo) once per boot, to register qemu with binfmt_misc.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$root"
lanes=("$@")
if [ ${#lanes[@]} -eq 0 ]; then
  mapfile -t lanes < <(cross_architectures)
  [ "$(uname -m)" = x86_64 ] && lanes+=(x86_64-baseline)
fi

# The lanes of architectures that this machine's Debian lacks (riscv64 on
# Debian 12) run in the Debian 13 root, after the others.
release="$(debian_release)" later=()
for lane in "${lanes[@]}"; do
  if [ "$release" -gt 0 ] && [ "$release" -lt "${arch_release[$lane]:-0}" ]; then
    if ! why="$(can_enter_debian13 2>&1)"; then
      echo "error: Debian $release has no $lane; its lane runs in a Debian 13 root: $why" >&2
      exit 1
    fi
    later+=("$lane")
  fi
done
for lane in "${later[@]}"; do
  for i in "${!lanes[@]}"; do [ "${lanes[i]}" != "$lane" ] || unset 'lanes[i]'; done
done
lanes=("${lanes[@]}")

packages=("${packages_build[@]}" "${packages_emulate[@]}" python3-cryptography-vectors)
for lane in "${lanes[@]}"; do
  if [ "$lane" = x86_64-baseline ]; then
    [ "$(uname -m)" = x86_64 ] || { echo "error: x86_64-baseline needs an x86-64 machine" >&2; exit 1; }
  elif [ -n "${arch_triplet[$lane]:-}" ]; then
    read -r -a needed <<<"$(cross_packages "$lane" | tr '\n' ' ')"
    packages+=("${needed[@]}")
  else
    echo "error: unknown lane $lane ($(cross_architectures | tr '\n' ' ')x86_64-baseline)" >&2
    exit 1
  fi
done
need_packages "${packages[@]}"
export CMAKE_BUILD_PARALLEL_LEVEL="$(nproc)" CTEST_PARALLEL_LEVEL="$(nproc)"

for lane in "${lanes[@]}"; do
  start=$SECONDS
  echo "== $lane" >&2
  if [ "$lane" != x86_64-baseline ]; then
    # The tests start the built executable by its path: binfmt_misc hands a
    # foreign executable to qemu, as Debian's qemu-user-binfmt describes it.
    need_emulation "$lane"
    cross_sysroot "$lane" >/dev/null
  fi
  cmake --workflow --preset "cross-$lane" | grep -v '^-- '
  # What skipped, and why (GoogleTest prints the reason after "Skipped").
  grep -h -A1 ': Skipped$' "build/cross/$lane/build/Testing/Temporary/LastTest.log" |
    grep -v -e '^--$' -e ': Skipped$' | sort | uniq -c | sed "s/^ */  $lane skipped: /" >&2 || true
  if [ "$lane" != x86_64-baseline ]; then
    echo "== $lane: Debian package" >&2
    scripts/check-package.sh "$(scripts/package.sh "$lane")"
  fi
  echo "== $lane: $((SECONDS - start)) s" >&2
done
if ((${#later[@]})); then
  echo "== ${later[*]}: in the Debian 13 root" >&2
  in_debian13 scripts/test-cross.sh "${later[@]}"
fi
