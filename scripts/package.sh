#!/usr/bin/env bash
# Builds the Debian package build/package/digest_VERSION_ARCH.deb and prints
# its path. It installs /usr/bin/digest; its install script puts the nine tool
# names in /usr/lib/digest/bin (man pages in /usr/lib/digest/man), where they
# cannot clash with the system's md5sum and its kin in /usr/bin.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root"/scripts/ensure-packages.sh g++ cmake ninja-build libssl-dev dpkg-dev
cd "$root"
cmake --preset package >/dev/null
cmake --build --preset package >&2
(cd "$root"/build/package && cpack -G DEB >&2)
ls "$root"/build/package/digest_*.deb
