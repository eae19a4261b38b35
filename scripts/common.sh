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
  bash-completion zsh fish clang-format-19 strace man-db)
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
declare -A arch_packages=()
read_architectures() {
  local arch triplet multiarch processor qemu bits libraries fortify loader packages
  while read -r arch triplet multiarch processor qemu bits libraries fortify loader packages; do
    arch_triplet[$arch]=$triplet arch_qemu[$arch]=$qemu arch_bits[$arch]=$bits
    arch_libraries[$arch]=$libraries arch_loader[$arch]=$loader arch_packages[$arch]=${packages//,/ }
  done < <(grep -v '^#' "$root/cmake/architectures.txt")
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
# libssl3 and libgtest-dev, unpacked (build/cross/ARCH/sysroot), and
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
    (cd "$dir/debs" && "${apt[@]}" download "libssl-dev:$arch" "libssl3:$arch" "libgtest-dev:$arch" \
      "libc6:$arch" >/dev/null)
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
