#!/usr/bin/env bash
# Builds the release executable and runs it with the given arguments, from
# the directory this script is called from:
#   scripts/run.sh sha256sum README.md
set -euo pipefail
source "$(dirname "$0")/common.sh"
need_packages "${packages_build[@]}"
(cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release >&2)
exec "$root"/build/release/digest "$@"
