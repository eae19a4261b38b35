#!/usr/bin/env bash
# Builds the release executable and runs it with the given arguments, from
# the directory this script is called from:
#   scripts/run.sh sha256sum README.md
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root"/scripts/ensure-packages.sh g++ cmake ninja-build libssl-dev
(cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release >&2)
exec "$root"/build/release/digest "$@"
