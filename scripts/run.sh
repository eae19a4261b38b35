#!/usr/bin/env bash
# Builds the program as a plain cmake does (Release, the program alone) and
# runs it with the given arguments, from the directory this script is
# called from:
#   scripts/run.sh sha256sum README.md
set -euo pipefail
source "$(dirname "$0")/common.sh"
need_packages "${packages_build[@]}"
(cd "$root" && cmake --preset plain >/dev/null && cmake --build --preset plain >&2)
exec "$root"/build/plain/digest "$@"
