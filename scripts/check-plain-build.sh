#!/usr/bin/env bash
# Checks the build a user gets from a plain `cmake`: default options. It must
# build the program and its completion engine and nothing else, configure,
# build and install without printing a warning, and keep the tool names out
# of bin/ unless DIGEST_TOOLS_IN_BINDIR asks for them there. With tests asked for, a missing
# GoogleTest or missing NIST vector files leave out only what needs them, with
# a status line. Run by scripts/test.sh.
set -euo pipefail
source "$(dirname "$0")/common.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "plain build: $*" >&2; exit 1; }

# Tests asked for, without their dependencies: configuring still works.
cmake -S "$root" -B "$work"/no-vectors -G Ninja -DBUILD_TESTING=ON \
  -DDIGEST_VECTOR_DIR="$work"/none >"$work"/log 2>&1 ||
  { cat "$work"/log >&2; fail "configure without vector files failed"; }
grep -q "NIST vector tests are off" "$work"/log || fail "no status line for missing vector files"
cmake -S "$root" -B "$work"/no-gtest -G Ninja -DBUILD_TESTING=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=TRUE >"$work"/log 2>&1 ||
  { cat "$work"/log >&2; fail "configure without GoogleTest failed"; }
grep -q "Tests are off: GoogleTest is missing" "$work"/log || fail "no status line for missing GoogleTest"

# Banner values with a quote and a backslash are shown as given.
website='https://example.com/"a"\b'
cmake -S "$root" -B "$work"/odd-banner -G Ninja -DDIGEST_WEBSITE="$website" >/dev/null 2>&1 &&
  cmake --build "$work"/odd-banner >/dev/null 2>&1 || fail "a banner value with \" or \\ does not build"
[ "$("$work"/odd-banner/digest -author | head -n 1)" = "welcome to our website $website" ] ||
  fail "a banner value with \" or \\ is shown otherwise"

# A user's own release flags stay as given.
cmake -S "$root" -B "$work"/own-flags -G Ninja -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DOWN_FLAGS" \
  >/dev/null 2>&1 || fail "configure with own release flags failed"
grep -q '^CMAKE_CXX_FLAGS_RELEASE:STRING=-O1 -DOWN_FLAGS$' "$work"/own-flags/CMakeCache.txt ||
  fail "CMAKE_CXX_FLAGS_RELEASE given by the user was changed"

# The preset "plain" sets nothing but the generator and the build directory
# (here a fresh one, apart from the one scripts/run.sh builds).
build="$work"/plain
(cd "$root" && cmake --preset plain -B "$build") >"$work"/log 2>&1 ||
  { cat "$work"/log >&2; fail "configure failed"; }
grep -q "Tests are off (configure with -DBUILD_TESTING=ON" "$work"/log || fail "no status line for tests off"
tools=$(grep -v '^#' "$build"/tools.txt | cut -d' ' -f1)
[ "$(wc -w <<<"$tools")" -eq "$(grep -c '^DIGEST_TOOL(' "$root"/src/tools/tools.def)" ] ||
  fail "tools.txt does not list a tool for each row of src/tools/tools.def"
cmake --build "$build" >>"$work"/log 2>&1 || { cat "$work"/log >&2; fail "build failed"; }
if grep -i -n warning "$work"/log >&2; then fail "the build printed warnings"; fi
# The program, its completion engine, its man page and the package's
# changelog: no test, no fuzzer.
# (The build tree, not the log: the log names the checkout's path, whatever
# that holds.)
[ ! -e "$build"/tests ] && [ ! -e "$build"/fuzz ] && [ ! -e "$build"/bench ] ||
  fail "the plain build configured tests, fuzzers or benchmarks"

inode() { stat -L -c %i "$1"; }
# check_layout BUILD PREFIX: what BUILD installed into PREFIX. bin/digest runs
# the executable; the nine names are hard links to it, in the tool directory
# that BUILD names and nowhere else; the completion engine answers; the
# documents name that install.
check_layout() {
  local build="$1" prefix="$2" tool_dir bin_dir tool engine answer
  tool_dir="$(sed -n 's/^tool_dir=//p' "$build"/install-paths.txt)"
  bin_dir="$(sed -n 's/^bin_dir=//p' "$build"/install-paths.txt)"
  [ -x "$prefix/$bin_dir/digest" ] || fail "no $bin_dir/digest"
  [ "$(inode "$prefix/$bin_dir/digest")" = "$(inode "$prefix/$tool_dir/digest")" ] ||
    fail "$bin_dir/digest does not lead to $tool_dir/digest"
  for tool in $tools; do
    [ "$(inode "$prefix/$tool_dir/$tool")" = "$(inode "$prefix/$tool_dir/digest")" ] ||
      fail "$tool_dir/$tool is no hard link to $tool_dir/digest"
    [ -z "$(find "$prefix" -name "$tool" ! -path "$prefix/$tool_dir/$tool")" ] ||
      fail "$tool installed outside $tool_dir"
  done
  echo abc | "$prefix/$tool_dir"/md5sum | grep -qx 900150983cd24fb0d6963f7d28e17f72 ||
    fail "$tool_dir/md5sum does not work"
  engine="$(sed -n 's/^engine=//p' "$build"/install-paths.txt)"
  answer="$("$prefix/$engine" bash --program "$prefix/$tool_dir/digest" \
    -- "$prefix/$tool_dir/md5sum --ins" | tr '\036' '\n')"
  [ "$answer" = $'complete\nspace\n--install' ] || fail "$engine does not complete --install"
  "$root"/scripts/check-documents.py "" "$prefix" "$build" || fail "the documents of $prefix"
}
cmake --install "$build" --prefix "$work"/default >/dev/null
check_layout "$build" "$work"/default
# A tree of its own: one configured to install the names into bin/ must not
# be left where a later plain configure and install would reuse it.
cmake -S "$root" -B "$work"/in-bin-build -G Ninja -DDIGEST_TOOLS_IN_BINDIR=ON >/dev/null
cmake --build "$work"/in-bin-build >/dev/null
cmake --install "$work"/in-bin-build --prefix "$work"/in-bin >/dev/null
check_layout "$work"/in-bin-build "$work"/in-bin
if grep -l '^DIGEST_TOOLS_IN_BINDIR:BOOL=ON$' "$root"/build/*/CMakeCache.txt "$root"/build/*/*/CMakeCache.txt 2>/dev/null; then
  fail "build trees above would install the tool names into bin/"
fi
echo "plain build: no warnings; installs as it should" >&2
