#!/usr/bin/env bash
# Builds the Debian package build/package/digest_VERSION_ARCH.deb and prints
# its path. It installs /usr/bin/digest; its install script puts the nine tool
# names in /usr/lib/digest/bin (man pages in /usr/lib/digest/man), where they
# cannot clash with the system's md5sum and its kin in /usr/bin.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root"/scripts/ensure-packages.sh g++ cmake ninja-build libssl-dev dpkg-dev
cmake -S "$root" -B "$root"/build/package -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$root"/build/package >&2
(cd "$root"/build/package && cpack -G DEB >&2)
ls "$root"/build/package/digest_*.deb
