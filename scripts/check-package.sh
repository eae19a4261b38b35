#!/usr/bin/env bash
# Checks Debian packages that scripts/package.sh made: lintian at every level
# reports nothing; the Architecture is the one in the file name; the control
# file says what the executable embeds (Static-Built-Using: openssl and
# gcc); the nine tool names are in the archive as hard links to the
# executable, so dpkg knows them; no maintainer script; the man page and the
# completion's set-up file name the package's own directories; and,
# unpacked, the tools give the published digests of "abc" (under qemu-user
# for another architecture).
# Each package is read with its build tree beside it, as the script leaves
# them (build/package/ARCH, or native for this machine's).
#   scripts/check-package.sh build/package/digest_1.0.0_arm64.deb ...
set -euo pipefail
source "$(dirname "$0")/common.sh"
need_packages "${packages_package[@]}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "package $(basename "$deb"): $*" >&2
  failures=$((failures + 1))
}

# FIPS 180-4 and FIPS 202 examples: the digests of "abc".
sha256_abc=ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad
sha3_256_abc=3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532

for deb in "$@"; do
  arch="$(dpkg-deb --field "$deb" Architecture)"
  [[ $(basename "$deb") == *_"$arch".deb ]] || fail "Architecture is $arch"

  report="$(lintian --pedantic --display-info --display-experimental "$deb" 2>&1)" ||
    fail "lintian failed"
  report="$(grep -v '^running with root privileges' <<<"$report" || true)"
  [ -z "$report" ] || fail "lintian: $report"

  built_using="$(dpkg-deb --field "$deb" Static-Built-Using)"
  [[ $built_using == *"openssl (= "* && $built_using == *"gcc"*" (= "* ]] ||
    fail "Static-Built-Using is '$built_using'"

  scripts="$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -v -x -e './' -e './control' -e './md5sums' || true)"
  [ -z "$scripts" ] || fail "control files beyond control and md5sums: $scripts"

  unpacked="$work/$arch"
  dpkg-deb -x "$deb" "$unpacked"
  target="$(readlink "$unpacked/usr/bin/digest")"
  executable="$(realpath -m "$unpacked/usr/bin/$target")"
  tool_dir="${executable%/digest}"
  contents="$(dpkg-deb --contents "$deb")"
  # The tool names as the package's build listed them, in its build tree
  # beside the package.
  build="$(dirname "$deb")/$arch"
  [ "$arch" = "$(dpkg --print-architecture)" ] && build="$(dirname "$deb")/native"
  [ -e "$build/tools.txt" ] || { fail "no $build/tools.txt to read the tool names from"; continue; }
  for tool in $(sed -e '/^#/d' -e 's/ .*//' "$build/tools.txt"); do
    [ "$(stat -c %i "$tool_dir/$tool")" = "$(stat -c %i "$executable")" ] ||
      fail "$tool is no hard link to the executable"
    grep -q "^h.* \./${tool_dir#"$unpacked"/}/$tool link to " <<<"$contents" ||
      fail "$tool is not in the archive as a hard link"
  done

  "$root"/scripts/check-documents.py "$unpacked" /usr "$build" || fail "its documents"

  run=()
  if [ "$arch" != "$(dpkg --print-architecture)" ]; then
    need_packages "${packages_emulate[@]}"
    # shellcheck disable=SC2086  # a list of packages
    [ "${arch_libraries[$arch]}" != host ] || need_packages ${arch_packages[$arch]}
    need_emulation "$arch"
    run=(cross_run "$arch")
  fi
  [ "$(printf abc | "${run[@]}" "$tool_dir/sha256sum")" = "$sha256_abc" ] || fail "sha256sum is wrong"
  [ "$(printf abc | "${run[@]}" "$tool_dir/sha3sum256")" = "$sha3_256_abc" ] ||
    fail "sha3sum256 is wrong"
  [ "$(printf abc | "${run[@]}" "$unpacked/usr/bin/digest" sha256sum)" = "$sha256_abc" ] ||
    fail "digest sha256sum is wrong"
  [ "$failures" -gt 0 ] || echo "package $(basename "$deb"): lintian clean, $built_using, tools right" >&2
done
[ "$failures" -eq 0 ]
