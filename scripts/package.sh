#!/usr/bin/env bash
# Builds the Debian package build/package/digest_VERSION_ARCH.deb for each
# Debian architecture named (default: this machine's; the others are
# cross-built with the cross lanes' toolchain files and sysroots) and prints
# the paths. The package holds every file it installs, the tool names as
# hard links among them, so dpkg knows each; it has no maintainer script.
# Two builds of one commit give the same bytes: timestamps come from
# SOURCE_DATE_EPOCH (by default the last commit's time), owners and modes are
# fixed.
#   scripts/package.sh                    # this machine's architecture
#   scripts/package.sh amd64 arm64 armhf i386 ppc64el s390x
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$root"
need_packages "${packages_build[@]}" "${packages_package[@]}"
host="$(dpkg --print-architecture)"
architectures=("$@")
[ ${#architectures[@]} -gt 0 ] || architectures=("$host")
for arch in "${architectures[@]}"; do
  [ "$arch" = "$host" ] && continue
  [ -n "${arch_triplet[$arch]:-}" ] ||
    { echo "error: no way to build for $arch here (cmake/architectures.txt has no row)" >&2; exit 1; }
  read -r -a needed <<<"$(cross_packages "$arch" | tr '\n' ' ')"
  need_packages "${packages_emulate[@]}" "${needed[@]}"
done

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct 2>/dev/null)" ||
    { echo "error: not a git checkout: set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH
umask 022

# static_built_using BUILD [DEBS_DIR]: the source packages, with their
# versions, of the static archives whose code the link map of BUILD says the
# executable holds, and those that they were built from in turn (their
# Built-Using: a cross compiler's libstdc++ is gcc's). An archive from the
# cross sysroot is looked up in the .deb files it was unpacked from.
static_built_using() {
  local build="$1" debs="${2:-}" archive owner deb fields=""
  local format='${source:Package} (= ${source:Version}), ${Built-Using}\n'
  while read -r archive; do
    archive="$(realpath "$archive")"
    owner=""
    if [ -n "$debs" ] && [[ $archive == "$root"/build/cross/* ]]; then
      for deb in "$debs"/*.deb; do
        if dpkg-deb -c "$deb" | awk -v p=".${archive#*/sysroot}" '$NF == p { f = 1 } END { exit !f }'; then
          owner="$deb"
          fields+="$(dpkg-deb --show --showformat="$format" "$deb")"$'\n'
        fi
      done
    else
      owner="$(dpkg-query -S "$archive" | sed -n '1s/: .*//p')"
      [ -z "$owner" ] || fields+="$(dpkg-query -W -f="$format" "$owner")"$'\n'
    fi
    [ -n "$owner" ] || { echo "error: no package holds $archive" >&2; exit 1; }
  done < <(grep -oE '^/[^(]+\.a\(' "$build/digest.map" | tr -d '(' | sort -u)
  sed 's/, */\n/g' <<<"$fields" | sed '/^$/d' | LC_ALL=C sort -u | paste -sd, | sed 's/,/, /g'
}

for arch in "${architectures[@]}"; do
  if [ "$arch" = "$host" ]; then
    preset=package build=build/package/native debs="" sysroot=""
  else
    preset="package-$arch" build="build/package/$arch"
    sysroot="$(cross_sysroot "$arch")"
    debs="$(dirname "$sysroot")/debs"
  fi
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" >&2

  # Staged where dpkg-shlibdeps expects a package's files.
  work="$build/deb"
  stage="$work/debian/digest"
  rm -rf "$work"
  mkdir -p "$stage/DEBIAN"
  DESTDIR="$PWD/$stage" cmake --install "$build" --prefix /usr --strip --component runtime >/dev/null
  DESTDIR="$PWD/$stage" cmake --install "$build" --prefix /usr --component debian >/dev/null
  tool_dir="$(sed -n 's/^tool_dir=//p' "$build/install-paths.txt")"

  # Depends, from the libraries the executable loads: for another
  # architecture, from its libc6 (unpacked with its control files by the
  # sysroot's making).
  touch "$work/debian/control"
  shlibdeps=(dpkg-shlibdeps -O -e"debian/digest/usr/$tool_dir/digest")
  if [ -n "$sysroot" ]; then
    shlibdeps=(env DEB_HOST_ARCH="$arch" "${shlibdeps[@]}" -S"$(dirname "$sysroot")/libc6")
  fi
  depends="$(cd "$work" && "${shlibdeps[@]}" | sed -n 's/^shlibs:Depends=//p')"
  [ -n "$depends" ] || { echo "error: dpkg-shlibdeps found no dependency for $arch" >&2; exit 1; }

  find "$stage" -path "$stage/DEBIAN" -prune -o -type f -printf '%P\0' | LC_ALL=C sort -z |
    (cd "$stage" && xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
  # As dpkg-gencontrol counts it: KiB per file, hard links once.
  installed_size="$(find "$stage" -path "$stage/DEBIAN" -prune -o ! -type d -printf '%i %s\n' |
    sort -u | awk '{ kib += int(($2 + 1023) / 1024) } END { print kib }')"
  sed -e "s/\${Architecture}/$arch/" -e "s/\${Installed-Size}/$installed_size/" \
    -e "s/\${Depends}/$depends/" -e "s/\${Static-Built-Using}/$(static_built_using "$build" "$debs")/" \
    "$build/debian/control.in" >"$stage/DEBIAN/control"

  find "$stage" -type d -exec chmod 0755 {} + -o -type f -perm /0111 -exec chmod 0755 {} + \
    -o -type f -exec chmod 0644 {} +
  version="$(sed -n 's/^Version: //p' "$stage/DEBIAN/control")"
  deb="build/package/digest_${version}_${arch}.deb"
  # One compression thread: xz writes other bytes with several.
  dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$stage" "$deb" >/dev/null
  echo "$root/$deb"
done
