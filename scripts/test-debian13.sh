#!/usr/bin/env bash
# The Debian 13 lane: this checkout in a Debian 13 ("trixie") root of its
# own, build/debian13/root, made with mmdebstrap from the Debian archive
# that apt uses here, kept between runs and made again once a week old or
# when the packages it needs change. In it: the workflow preset debian13
# (the release suite but the tests labelled slow, the three shells typed
# in), then the amd64 package built with scripts/package.sh, installed with
# dpkg, and the tests labelled installed run again (its completion typed in
# bash, zsh and fish). Its /tmp is a tmpfs, as on Debian 13; the tests' own
# files go to /var/tmp, on the disk, so that files can leave the page cache.
#   scripts/test-debian13.sh
# Skips, saying why, where it cannot run: not root (making and entering the
# root takes mounts), or no mmdebstrap to be had.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$root"

if [ "${1:-}" = --inside ]; then
  # In the root, as root, from /src.
  export CMAKE_BUILD_PARALLEL_LEVEL="$(nproc)" CTEST_PARALLEL_LEVEL="$(nproc)" TMPDIR=/var/tmp
  need_packages "${packages_build[@]}" "${packages_test[@]}" "${packages_package[@]}"
  cmake --workflow --preset debian13 | grep -v '^-- '
  deb="$(scripts/package.sh | tail -n 1)"
  dpkg -i "$deb" >/dev/null
  ctest --preset debian13 -L installed --output-on-failure
  dpkg -r digest >/dev/null
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "debian13: skipped: making and entering a Debian 13 root needs root" >&2
  exit 0
fi
if ! (need_packages mmdebstrap) >/dev/null 2>&1; then
  echo "debian13: skipped: no mmdebstrap to be had (Debian package mmdebstrap)" >&2
  exit 0
fi

# The archive apt uses here, for Debian 13's suite.
mirror="$(sed -n 's/^URIs: *\(http[^ ]*debian\)\/*$/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null |
  head -n 1)"
[ -n "$mirror" ] || mirror="$(sed -n 's/^deb \(\[[^]]*\] \)\?\(http[^ ]*debian\)\/* .*/\2/p' \
  /etc/apt/sources.list 2>/dev/null | head -n 1)"
[ -n "$mirror" ] || mirror=http://deb.debian.org/debian

lane=build/debian13 base=build/debian13/root
packages=("${packages_build[@]}" "${packages_test[@]}" "${packages_package[@]}")
wanted="trixie $mirror ${packages[*]}"
if [ ! -f "$lane/made" ] || [ "$(cat "$lane/made")" != "$wanted" ] ||
  [ -n "$(find "$lane/made" -mtime +6)" ]; then
  echo "debian13: making the Debian 13 root from $mirror" >&2
  rm -rf "$base" "$lane/made"
  mkdir -p "$lane"
  mmdebstrap --quiet --variant=apt --include="$(IFS=,; echo "${packages[*]}")" trixie "$base" \
    "$mirror" >&2
  printf '%s' "$wanted" >"$lane/made"
fi

# The checkout's files, as git sees them, over the last run's (whose build
# trees stay, so that only what changed is built again).
mkdir -p "$base/src"
find "$base/src" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -C "$base/src" -xf -

# The package's timestamps, from this checkout's last commit: the root's
# copy is no git checkout.
epoch="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}"

# A mount namespace of its own: the root's /proc, /sys, /dev and a tmpfs
# /tmp go when the lane ends.
unshare --mount --fork bash -euo pipefail -c '
  base=$1 epoch=$2
  mount --make-rprivate /
  mount --bind "$base" "$base"
  mount -t proc proc "$base/proc"
  mount --rbind /sys "$base/sys"
  mount --rbind /dev "$base/dev"
  mount -t tmpfs tmpfs "$base/tmp"
  cp /etc/resolv.conf "$base/etc/resolv.conf"
  exec chroot "$base" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LANG=C.UTF-8 SOURCE_DATE_EPOCH="$epoch" bash -c "cd /src && scripts/test-debian13.sh --inside"
' bash "$PWD/$base" "$epoch"
