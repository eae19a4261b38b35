#!/usr/bin/env bash
# Builds the release executable and runs it with the given arguments.
#   scripts/run.sh sha256sum README.md
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh g++ cmake ninja-build libssl-dev
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release >&2
exec build/release/digest "$@"
