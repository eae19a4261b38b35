#!/usr/bin/env bash
# Builds the program and its tests for other Linux architectures and runs
# them under qemu-user: aarch64 (64-bit ARM, little-endian, without x86's
# BMI2, so on the portable Keccak) and s390x (IBM Z, big-endian). The CAVP
# vector files are read from the host. Tests that would see the emulator's
# ways instead of the program's skip, each saying why; so do the "slow" and
# "package" labels, as in a quick run.
#   scripts/test-cross.sh            # both
#   scripts/test-cross.sh s390x      # one
# Needs root (or sudo) once per boot, to register qemu with binfmt_misc.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(aarch64 s390x)
declare -A debian_arch=([aarch64]=arm64 [s390x]=s390x)
packages=(cmake ninja-build qemu-user qemu-user-binfmt python3-cryptography-vectors dpkg)
for target in "${targets[@]}"; do
  [ -n "${debian_arch[$target]:-}" ] || { echo "error: unknown target $target" >&2; exit 1; }
  packages+=("g++-$target-linux-gnu")
done
scripts/ensure-packages.sh "${packages[@]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# The tests start the built executable by its path: binfmt_misc hands a
# foreign executable to qemu, as Debian's qemu-user-binfmt describes it.
binfmt=/proc/sys/fs/binfmt_misc
if [ ! -e "$binfmt/register" ]; then
  "${sudo[@]}" mount -t binfmt_misc binfmt_misc "$binfmt" ||
    { echo "error: cannot mount binfmt_misc at $binfmt" >&2; exit 1; }
fi
for target in "${targets[@]}"; do
  if [ ! -e "$binfmt/qemu-$target" ]; then
    "${sudo[@]}" sh -c "cat /usr/lib/binfmt.d/qemu-$target.conf > $binfmt/register" ||
      { echo "error: cannot register qemu-$target with binfmt_misc" >&2; exit 1; }
  fi
  grep -qx enabled "$binfmt/qemu-$target" || { echo "error: binfmt qemu-$target is disabled" >&2; exit 1; }
done

# The target's libssl-dev, libssl3 and libgtest-dev, unpacked into a sysroot.
# They are fetched through apt state of our own, so that the machine's apt
# needs no foreign architecture: libssl-dev is Multi-Arch "same", and a
# mirror's copy for another architecture may lag the host's version.
sysroot_for() {
  local target="$1" arch="${debian_arch[$1]}" dir="build/cross/$1"
  if [ ! -e "$dir/sysroot/.complete" ]; then
    rm -rf "$dir/apt" "$dir/debs" "$dir/sysroot"
    mkdir -p "$dir/apt/lists/partial" "$dir/apt/cache/archives/partial" "$dir/debs" "$dir/sysroot"
    local apt=(apt-get -q -o "Dir::State::Lists=$PWD/$dir/apt/lists" -o "Dir::Cache=$PWD/$dir/apt/cache"
      -o "APT::Architectures::=$arch" -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
    "${apt[@]}" update >/dev/null
    (cd "$dir/debs" && "${apt[@]}" download "libssl-dev:$arch" "libssl3:$arch" "libgtest-dev:$arch" >/dev/null)
    for deb in "$dir"/debs/*.deb; do dpkg-deb -x "$deb" "$dir/sysroot"; done
    touch "$dir/sysroot/.complete"
  fi
  echo "$PWD/$dir/sysroot"
}

jobs="$(nproc)"
for target in "${targets[@]}"; do
  start=$SECONDS
  echo "== $target: build" >&2
  sysroot="$(sysroot_for "$target")"
  build="build/cross/$target/build"
  DIGEST_CROSS_SYSROOT="$sysroot" cmake --preset "cross-$target" >/dev/null
  cmake --build --preset "cross-$target" --parallel "$jobs"
  echo "== $target: tests under qemu-$target" >&2
  QEMU_LD_PREFIX="/usr/$target-linux-gnu" \
    ctest --test-dir "$build" --output-on-failure -j"$jobs" -LE 'slow|package'
  # What skipped, and why (GoogleTest prints the reason after "Skipped").
  grep -h -A1 ': Skipped$' "$build"/Testing/Temporary/LastTest.log | grep -v -e '^--$' -e ': Skipped$' |
    sort | uniq -c | sed "s/^ */  $target skipped: /" >&2 || true
  echo "== $target: $((SECONDS - start)) s" >&2
done
