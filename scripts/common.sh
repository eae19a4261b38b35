# What the scripts in this folder share. Each sources it first:
#   source "$(dirname "$0")/common.sh"
# It sets `root`, the checkout's top directory, and changes no directory
# (scripts/run.sh runs the program where it was called from).

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The Debian packages each kind of work needs, beyond those of building.
packages_build=(g++ cmake ninja-build libssl-dev)
packages_test=(libgtest-dev python3-cryptography-vectors coreutils python3 groff-base bash
  bash-completion clang-format strace)
packages_fuzz=(clang libclang-rt-dev)
packages_emulate=(qemu-user qemu-user-binfmt)
packages_package=(dpkg-dev lintian git)

# The other architectures, by Debian's name: the GNU processor name (that of
# the toolchain file in cmake/toolchains, the cross compiler and qemu).
declare -A cross_processor=([arm64]=aarch64 [s390x]=s390x)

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

# need_emulation PROCESSOR...: registers qemu-user with binfmt_misc for each
# processor (root or sudo), so that its executables run by their paths.
need_emulation() {
  local binfmt=/proc/sys/fs/binfmt_misc processor
  if [ ! -e "$binfmt/register" ]; then
    as_root mount -t binfmt_misc binfmt_misc "$binfmt" ||
      { echo "error: cannot mount binfmt_misc at $binfmt" >&2; exit 1; }
  fi
  for processor in "$@"; do
    if [ ! -e "$binfmt/qemu-$processor" ]; then
      as_root sh -c "cat /usr/lib/binfmt.d/qemu-$processor.conf > $binfmt/register" ||
        { echo "error: cannot register qemu-$processor with binfmt_misc" >&2; exit 1; }
    fi
    grep -qx enabled "$binfmt/qemu-$processor" ||
      { echo "error: binfmt qemu-$processor is disabled" >&2; exit 1; }
  done
}

# cross_sysroot ARCH: prints the directory that holds ARCH's libssl-dev,
# libssl3 and libgtest-dev, unpacked (build/cross/PROCESSOR/sysroot), and
# its libc6 as a package tree with its control files (.../libc6), which
# dpkg-shlibdeps reads. Fetched through apt state of our own, so that the
# machine's apt needs no foreign architecture (libssl-dev is Multi-Arch
# "same", and a mirror's copy for another architecture may lag the host's
# version). The .deb files stay in .../debs, to tell what came from where.
cross_sysroot() {
  local arch="$1" dir="$root/build/cross/${cross_processor[$1]}" deb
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
