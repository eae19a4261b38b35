# What the scripts in this folder share. Each sources it first:
#   source "$(dirname "$0")/common.sh"
# It sets `root`, the checkout's top directory, and changes no directory
# (scripts/run.sh runs the program where it was called from).

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The Debian packages each kind of work needs, beyond those of building.
# Debian 13's libcrypto.a holds zlib's and zstd's calls: its static link
# needs their libraries too (CMakeLists.txt reads which from libcrypto.pc).
packages_build=(g++ cmake ninja-build libssl-dev zlib1g-dev libzstd-dev)
packages_test=(libgtest-dev python3-cryptography-vectors coreutils python3 groff-base bash
  bash-completion zsh fish clang-format-19 strace man-db qemu-user)
packages_fuzz=(clang libclang-rt-dev)
packages_libcxx=(clang libc++-dev libc++abi-dev googletest)
packages_emulate=(qemu-user qemu-user-binfmt)
packages_package=(dpkg-dev lintian git)

# The architectures, by Debian's name, from cmake/architectures.txt: the
# GNU triplet of Debian's cross compiler, qemu-user's name for the
# processor, the width of a pointer, where its programs find their
# libraries ("cross": the cross compiler's; "host": the host's own), and for
# "host" the loader that tells the kernel runs them itself and the packages
# of those libraries.
declare -A arch_triplet=() arch_qemu=() arch_bits=() arch_libraries=() arch_loader=()
declare -A arch_packages=() arch_release=()
read_architectures() {
  local arch triplet multiarch processor qemu bits libraries fortify release loader packages
  while read -r arch triplet multiarch processor qemu bits libraries fortify release loader packages; do
    arch_triplet[$arch]=$triplet arch_qemu[$arch]=$qemu arch_bits[$arch]=$bits
    arch_libraries[$arch]=$libraries arch_loader[$arch]=$loader arch_packages[$arch]=${packages//,/ }
    arch_release[$arch]=$release
  done < <(grep -v '^#' "$root/cmake/architectures.txt")
}

# The Debian release of this machine (12, 13...); 0 where it cannot tell.
debian_release() {
  local version
  version="$(sed -n 's/^VERSION_ID="\{0,1\}\([0-9]*\).*/\1/p' /etc/os-release 2>/dev/null)"
  echo "${version:-0}"
}
read_architectures

# The architectures built here by a cross compiler: all but this machine's.
cross_architectures() {
  local arch host
  host="$(dpkg --print-architecture)"
  for arch in "${!arch_triplet[@]}"; do [ "$arch" = "$host" ] || echo "$arch"; done | sort
}

# cross_packages ARCH: the packages that building for ARCH and running its
# programs here need: its cross compiler, and for "host" libraries those.
cross_packages() {
  echo "g++-${arch_triplet[$1]}"
  [ "${arch_libraries[$1]}" != host ] || echo "${arch_packages[$1]}"
}

# cross_run ARCH COMMAND...: runs COMMAND with qemu-user finding ARCH's
# shared libraries where its row says (QEMU_LD_PREFIX), as the toolchain
# file tells qemu too.
cross_run() {
  if [ "${arch_libraries[$1]}" = host ]; then
    env -u QEMU_LD_PREFIX "${@:2}"
  else
    env QEMU_LD_PREFIX="/usr/${arch_triplet[$1]}" "${@:2}"
  fi
}

# as_root COMMAND...: runs COMMAND as root, through sudo when this is not
# root; stops with a message when neither can be.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "error: needs root or sudo: $*" >&2
    exit 1
  fi
}

# need_packages PACKAGE...: installs with apt-get those that are not
# installed yet, or stops with a message naming them.
need_packages() {
  local missing=() package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "error: missing packages: ${missing[*]} (no apt-get here; install them by hand)" >&2
    exit 1
  fi
  if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null 2>&1; then
    echo "error: missing packages: ${missing[*]} (run as root or install them)" >&2
    exit 1
  fi
  echo "installing: ${missing[*]}" >&2
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2
  as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
}

# need_emulation ARCH...: makes the executables of each architecture run by
# their paths: qemu-user registered with binfmt_misc (root or sudo), unless
# the kernel runs them itself (its row's loader runs).
need_emulation() {
  local binfmt=/proc/sys/fs/binfmt_misc arch processor line
  for arch in "$@"; do
    processor="${arch_qemu[$arch]}"
    if [ "${arch_loader[$arch]}" != - ] && "${arch_loader[$arch]}" --version >/dev/null 2>&1; then
      continue
    fi
    if [ ! -e "$binfmt/register" ]; then
      as_root mount -t binfmt_misc binfmt_misc "$binfmt" ||
        { echo "error: cannot mount binfmt_misc at $binfmt" >&2; exit 1; }
    fi
    if [ ! -e "$binfmt/qemu-$processor" ]; then
      if [ -e "/usr/lib/binfmt.d/qemu-$processor.conf" ]; then
        line="$(cat "/usr/lib/binfmt.d/qemu-$processor.conf")"
      elif [ "$processor" = i386 ]; then
        line="$(binfmt_i386)"
      else
        echo "error: qemu-user-binfmt has no qemu-$processor" >&2
        exit 1
      fi
      as_root sh -c 'printf "%s\n" "$1" >"$2"' sh "$line" "$binfmt/register" ||
        { echo "error: cannot register qemu-$processor with binfmt_misc" >&2; exit 1; }
    fi
    grep -qx enabled "$binfmt/qemu-$processor" ||
      { echo "error: binfmt qemu-$processor is disabled" >&2; exit 1; }
  done
}

# binfmt_i386: the binfmt_misc line for i386 executables, which Debian's
# qemu-user-binfmt leaves out on x86-64, where the kernel may run them: ELF,
# 32-bit, little-endian, an executable or shared object (e_type 2 or 3) for
# the 80386 (e_machine 3). qemu keeps the program's own argv[0] when its
# name ends in -binfmt-P; the kernel opens it at once (flag F), so the link
# may go with the build tree.
binfmt_i386() {
  local interpreter="$root/build/cross/i386/qemu-binfmt/i386-binfmt-P"
  mkdir -p "${interpreter%/*}"
  ln -sf "$(command -v qemu-i386)" "$interpreter"
  printf ':qemu-i386:M::%s:%s:%s:OPF\n' \
    '\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00' \
    '\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff' \
    "$interpreter"
}

# cross_sysroot ARCH: prints the directory that holds ARCH's libssl-dev,
# libssl3 (libssl3t64 on Debian 13), libgtest-dev, and the zlib and zstd
# that Debian 13's static libcrypto needs, unpacked (build/cross/ARCH/sysroot), and
# its libc6 as a package tree with its control files (.../libc6), which
# dpkg-shlibdeps reads. Fetched through apt state of our own, so that the
# machine's apt needs no foreign architecture (libssl-dev is Multi-Arch
# "same", and a mirror's copy for another architecture may lag the host's
# version). The .deb files stay in .../debs, to tell what came from where.
cross_sysroot() {
  local arch="$1" dir="$root/build/cross/$1" deb
  if [ ! -e "$dir/sysroot/.complete" ] || [ ! -e "$dir/libc6/DEBIAN/control" ]; then
    rm -rf "$dir/apt" "$dir/debs" "$dir/sysroot" "$dir/libc6"
    mkdir -p "$dir/apt/lists/partial" "$dir/apt/cache/archives/partial" "$dir/debs" "$dir/sysroot"
    local apt=(apt-get -q -o "Dir::State::Lists=$dir/apt/lists" -o "Dir::Cache=$dir/apt/cache"
      -o "APT::Architectures::=$arch" -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
    "${apt[@]}" update >/dev/null
    # Debian 13 names the library for its 64-bit time_t: libssl3t64.
    local ssl=libssl3t64
    apt-cache -o "Dir::State::Lists=$dir/apt/lists" -o "Dir::Cache=$dir/apt/cache" \
      -o "APT::Architectures::=$arch" show "$ssl:$arch" >/dev/null 2>&1 || ssl=libssl3
    (cd "$dir/debs" && "${apt[@]}" download "libssl-dev:$arch" "$ssl:$arch" "libgtest-dev:$arch" \
      "zlib1g-dev:$arch" "libzstd-dev:$arch" "libc6:$arch" >/dev/null)
    for deb in "$dir"/debs/*.deb; do
      case "$deb" in
        */libc6_*) dpkg-deb -R "$deb" "$dir/libc6" ;;
        *) dpkg-deb -x "$deb" "$dir/sysroot" ;;
      esac
    done
    touch "$dir/sysroot/.complete"
  fi
  echo "$dir/sysroot"
}

# debian13_root: makes the Debian 13 ("trixie") root build/debian13/root with
# mmdebstrap, from the Debian archive that apt uses here, with the packages
# every lane needs, where it is missing, a week old, or made for other
# packages; prints its path. The cross lanes of architectures that Debian
# 12 lacks run in it too.
debian13_root() {
  local mirror lane="$root/build/debian13" base="$root/build/debian13/root" wanted
  mirror="$(sed -n 's/^URIs: *\(http[^ ]*debian\)\/*$/\1/p' /etc/apt/sources.list.d/*.sources \
    2>/dev/null | head -n 1)"
  [ -n "$mirror" ] || mirror="$(sed -n 's/^deb \(\[[^]]*\] \)\{0,1\}\(http[^ ]*debian\)\/* .*/\2/p' \
    /etc/apt/sources.list 2>/dev/null | head -n 1)"
  [ -n "$mirror" ] || mirror=http://deb.debian.org/debian
  local packages=("${packages_build[@]}" "${packages_test[@]}" "${packages_package[@]}" mount)
  wanted="trixie $mirror ${packages[*]}"
  if [ ! -f "$lane/made" ] || [ "$(cat "$lane/made")" != "$wanted" ] ||
    [ -n "$(find "$lane/made" -mtime +6)" ]; then
    echo "debian13: making the Debian 13 root from $mirror" >&2
    rm -rf "$base" "$lane/made"
    mkdir -p "$lane"
    mmdebstrap --quiet --variant=apt --include="$(IFS=,; echo "${packages[*]}")" trixie "$base" \
      "$mirror" >&2
    printf '%s' "$wanted" >"$lane/made"
  fi
  echo "$base"
}

# in_debian13 COMMAND...: runs COMMAND as root in the Debian 13 root, from
# /src, which holds this checkout's files as git sees them (over the last
# run's, whose build trees stay, so that only what changed is built again),
# in a mount namespace of its own: the root's /proc, /sys, /dev and a tmpfs
# /tmp, as on Debian 13, go when it ends; TMPDIR is /var/tmp, on the disk,
# so that the tests' files can leave the page cache. SOURCE_DATE_EPOCH is this
# checkout's last commit's time: the copy is no git checkout.
in_debian13() {
  local base epoch
  base="$(debian13_root)"
  epoch="${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}"
  mkdir -p "$base/src"
  find "$base/src" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    tar --null -T - -cf - | tar -C "$base/src" -xf -)
  unshare --mount --fork bash -euo pipefail -c '
    base=$1 epoch=$2
    shift 2
    mount --make-rprivate /
    mount --bind "$base" "$base"
    mount -t proc proc "$base/proc"
    mount --rbind /sys "$base/sys"
    mount --rbind /dev "$base/dev"
    mount -t tmpfs tmpfs "$base/tmp"
    cp /etc/resolv.conf "$base/etc/resolv.conf"
    exec chroot "$base" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
      LANG=C.UTF-8 TMPDIR=/var/tmp SOURCE_DATE_EPOCH="$epoch" bash -c "cd /src && \"\$@\"" bash "$@"
  ' bash "$base" "$epoch" "$@"
}

# can_enter_debian13: true where in_debian13 can run (root, and mmdebstrap
# installed or installable); otherwise false, saying why on stderr.
can_enter_debian13() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "making and entering a Debian 13 root needs root" >&2
    return 1
  fi
  if ! (need_packages mmdebstrap) >/dev/null 2>&1; then
    echo "no mmdebstrap to be had (Debian package mmdebstrap)" >&2
    return 1
  fi
}
