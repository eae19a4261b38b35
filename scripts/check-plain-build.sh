#!/usr/bin/env bash
# Checks the build a user gets from a plain `cmake`: default options, neither
# GoogleTest nor the NIST vector files. It must configure, build and install
# without printing a warning; the tool names must stay out of bin/ unless
# DIGEST_TOOLS_IN_BINDIR asks for them there. Run by scripts/test.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "plain build: $*" >&2; exit 1; }
tools=$(grep -E '^[a-z0-9]+ ' "$root"/src/tools/tools.txt | cut -d' ' -f1)

# Without the vector files only their tests are left out.
cmake -S "$root" -B "$work"/no-vectors -G Ninja -DDIGEST_VECTOR_DIR="$work"/none >"$work"/log 2>&1 ||
  { cat "$work"/log >&2; fail "configure without vector files failed"; }
grep -q "NIST vector tests are off" "$work"/log || fail "no status line for missing vector files"

build="$root"/build/plain
rm -rf "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_GTest=TRUE >"$work"/log 2>&1 ||
  { cat "$work"/log >&2; fail "configure failed"; }
grep -q "Tests are off: GoogleTest is missing" "$work"/log || fail "no status line for missing GoogleTest"
cmake --build "$build" >>"$work"/log 2>&1 || { cat "$work"/log >&2; fail "build failed"; }
if grep -i -n warning "$work"/log >&2; then fail "the build printed warnings"; fi

inode() { stat -c %i "$1"; }
check_layout() {  # PREFIX TOOL_DIR: the nine names are hard links to bin/digest in TOOL_DIR only
  local prefix="$1" tool_dir="$2" other
  [ -x "$prefix"/bin/digest ] || fail "no bin/digest"
  for tool in $tools; do
    [ "$(inode "$prefix/$tool_dir/$tool")" = "$(inode "$prefix"/bin/digest)" ] ||
      fail "$tool_dir/$tool is no hard link to bin/digest"
    for other in bin lib/digest/bin; do
      [ "$other" = "$tool_dir" ] || [ ! -e "$prefix/$other/$tool" ] || fail "$other/$tool installed"
    done
  done
  echo abc | "$prefix/$tool_dir"/md5sum | grep -qx 900150983cd24fb0d6963f7d28e17f72 ||
    fail "$tool_dir/md5sum does not work"
}
cmake --install "$build" --prefix "$work"/default >/dev/null
check_layout "$work"/default lib/digest/bin
cmake -S "$root" -B "$build" -DDIGEST_TOOLS_IN_BINDIR=ON >/dev/null
cmake --install "$build" --prefix "$work"/in-bin >/dev/null
check_layout "$work"/in-bin bin
echo "plain build: no warnings; installs as it should" >&2
