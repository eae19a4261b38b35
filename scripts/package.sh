#!/usr/bin/env bash
# Builds the Debian package build/package/digest_VERSION_ARCH.deb.
# It installs /usr/bin/digest and puts the nine tool names under
# /usr/lib/digest/bin (man pages under /usr/lib/digest/man), where they
# cannot clash with coreutils' md5sum and friends in /usr/bin.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh g++ cmake ninja-build libssl-dev dpkg-dev
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DDIGEST_TOOL_DIR=lib/digest/bin \
  -DDIGEST_TOOL_MAN_DIR=lib/digest/man/man1 >/dev/null
cmake --build build/package >&2
(cd build/package && cpack -G DEB >&2)
ls "$PWD"/build/package/digest_*.deb
