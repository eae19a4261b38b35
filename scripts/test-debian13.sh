#!/usr/bin/env bash
# The Debian 13 lane: this checkout in a Debian 13 ("trixie") root of its
# own, build/debian13/root, made with mmdebstrap from the Debian archive
# that apt uses here, kept between runs and made again once a week old or
# when the packages it needs change (debian13_root, in_debian13 in
# scripts/common.sh). In it: the workflow preset debian13
# (the release suite but the tests labelled slow, the three shells typed
# in), then the amd64 package built with scripts/package.sh, installed with
# dpkg, and its tests (tests/packaging/installed_package_test.cpp) run
# again: its completion typed in bash, zsh and fish. Then every other
# architecture's package that the cross lanes left in build/package (and
# riscv64's, built in the root) is installed there with apt, under
# qemu-user, its tool run and the package removed. Its /tmp is a tmpfs, as on Debian 13; the tests' own
# files go to /var/tmp, on the disk, so that files can leave the page cache.
#   scripts/test-debian13.sh
# Skips, saying why, where it cannot run: not root (making and entering the
# root takes mounts), or no mmdebstrap to be had.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$root"

if [ "${1:-}" = --inside ]; then
  # In the root, as root, from /src.
  export CMAKE_BUILD_PARALLEL_LEVEL="$(nproc)" CTEST_PARALLEL_LEVEL="$(nproc)"
  need_packages "${packages_build[@]}" "${packages_test[@]}" "${packages_package[@]}"
  cmake --workflow --preset debian13 | grep -v '^-- '
  deb="$(scripts/package.sh | tail -n 1)"
  dpkg -i "$deb" >/dev/null
  ctest --preset debian13 -R '^Shells/InstalledPackageTest\.' --output-on-failure
  dpkg -r digest >/dev/null
  # The other architectures' packages, as the cross lanes built them: each
  # installs with what it declares, and its tool runs (under qemu-user).
  for deb in build/package/digest_*.deb build/other-packages/digest_*.deb; do
    [ -e "$deb" ] || continue
    arch="$(dpkg-deb -f "$deb" Architecture)"
    [ "$arch" != "$(dpkg --print-architecture)" ] || continue
    echo "debian13: $(basename "$deb"): Depends: $(dpkg-deb -f "$deb" Depends)" >&2
    dpkg --add-architecture "$arch"
    need_packages "${packages_emulate[@]}"
    need_emulation "$arch"
    apt-get update -q >/dev/null
    # An archive that lists a dependency it cannot serve (a mirror behind
    # for one architecture) leaves that package unchecked, saying so; any
    # other failure to install is the package's.
    if ! said="$(DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
      "./$deb" 2>&1)"; then
      if grep -q '^E: Failed to fetch' <<<"$said"; then
        echo "debian13: $(basename "$deb"): not checked: the archive cannot serve what it needs:" >&2
        grep '^E: Failed to fetch' <<<"$said" | sed 's/^/  /' >&2
        continue
      fi
      echo "$said" >&2
      exit 1
    fi
    got="$(printf abc | /usr/lib/digest/bin/sha256sum)"
    [ "$got" = ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad ] ||
      { echo "error: $arch: sha256sum of abc gave '$got'" >&2; exit 1; }
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "digest:$arch" >/dev/null
    echo "debian13: $(basename "$deb"): installed, ran, removed" >&2
  done
  exit 0
fi

if ! why="$(can_enter_debian13 2>&1)"; then
  echo "debian13: skipped: $why" >&2
  exit 0
fi
# The packages that the cross lanes built here, for the root to install.
other="$(debian13_root)/src/build/other-packages"
rm -rf "$other"
mkdir -p "$other"
for deb in build/package/digest_*.deb; do
  [ -e "$deb" ] && cp "$deb" "$other/"
done
in_debian13 scripts/test-debian13.sh --inside
