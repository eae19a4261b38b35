# What the scripts in this folder share. Each sources it first:
#   source "$(dirname "$0")/common.sh"
# It sets `root`, the checkout's top directory, and changes no directory
# (scripts/run.sh runs the program where it was called from).

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The Debian packages each kind of work needs, beyond those of building.
packages_build=(g++ cmake ninja-build libssl-dev)
packages_test=(libgtest-dev python3-cryptography-vectors coreutils python3 groff-base bash
  bash-completion zsh fish clang-format strace)
packages_fuzz=(clang libclang-rt-dev)
packages_libcxx=(clang libc++-dev libc++abi-dev googletest)
packages_emulate=(qemu-user qemu-user-binfmt)
packages_package=(dpkg-dev lintian git)

# The other architectures that Debian releases, by Debian's name: the GNU
# triplet of Debian's cross compiler (also the name of the toolchain file in
# cmake/toolchains, and of the directory in /usr that holds the target's C
# library), and qemu-user's name for the processor.
declare -A cross_triplet=([arm64]=aarch64-linux-gnu [armhf]=arm-linux-gnueabihf
  [i386]=i686-linux-gnu [ppc64el]=powerpc64le-linux-gnu [s390x]=s390x-linux-gnu)
declare -A cross_qemu=([arm64]=aarch64 [armhf]=arm [i386]=i386 [ppc64el]=ppc64le [s390x]=s390x)

# cross_run ARCH COMMAND...: runs COMMAND with qemu-user finding ARCH's
# shared libraries as the toolchain files tell it (QEMU_LD_PREFIX): in the
# cross compiler's /usr/TRIPLET, or for i386 among the machine's own, which
# x86-64 Debian ships (libc6-i386, lib32stdc++6; packages_i386).
cross_run() {
  if [ "$1" = i386 ]; then
    env -u QEMU_LD_PREFIX "${@:2}"
  else
    env QEMU_LD_PREFIX="/usr/${cross_triplet[$1]}" "${@:2}"
  fi
}
packages_i386=(libc6-i386 lib32stdc++6 lib32gcc-s1)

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
# the kernel runs them itself, as many x86-64 kernels run i386 ones.
need_emulation() {
  local binfmt=/proc/sys/fs/binfmt_misc arch processor line
  for arch in "$@"; do
    processor="${cross_qemu[$arch]}"
    # i386's loader runs where the kernel runs i386 programs.
    if [ "$arch" = i386 ] && /lib/ld-linux.so.2 --version >/dev/null 2>&1; then continue; fi
    if [ ! -e "$binfmt/register" ]; then
      as_root mount -t binfmt_misc binfmt_misc "$binfmt" ||
        { echo "error: cannot mount binfmt_misc at $binfmt" >&2; exit 1; }
    fi
    if [ ! -e "$binfmt/qemu-$processor" ]; then
      if [ -e "/usr/lib/binfmt.d/qemu-$processor.conf" ]; then
        line="$(cat "/usr/lib/binfmt.d/qemu-$processor.conf")"
      elif [ "$arch" = i386 ]; then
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
# qemu-user-binfmt leaves out on x86-64: ELF, 32-bit, little-endian, an
# executable or shared object (e_type 2 or 3) for the 80386 (e_machine 3).
# qemu keeps the program's own argv[0] when its name ends in -binfmt-P; the
# kernel opens it at once (flag F), so the link may go with the build tree.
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

# check_documents ROOT PREFIX TOOL_DIR: prints what is wrong with the
# documents that an install for PREFIX, found under ROOT (a package's
# unpacked tree, or "" for an install in place), holds: its man page, as man
# renders it, and its bash set-up file must name PREFIX's own directories
# (TOOL_DIR, where the tool names are) and no other install's. Prints
# nothing when all is well.
check_documents() {
  local root="$1" prefix="$2" tool_dir="$3" page setup line
  page="$(gzip -dc "$root$prefix/share/man/man1/digest.1.gz" |
    LC_ALL=C groff -man -t -rLL=400n -rHY=0 -P-cbou -T utf8 2>&1)"
  setup="$(cat "$root$prefix/share/digest/completion.bash")"
  grep -qF "$prefix/$tool_dir/" <<<"$page" || echo "the man page does not name $prefix/$tool_dir/"
  for line in "source $prefix/share/digest/completion.bash" \
    "set -p fish_complete_path $prefix/share/fish/vendor_completions.d"; do
    grep -qxF "$line" <(sed 's/^ *//' <<<"$page") || echo "the man page does not say: $line"
  done
  grep -qxF "#   source $prefix/share/digest/completion.bash" <<<"$setup" ||
    echo "completion.bash does not name its own path"
  if [ "$prefix" != /usr/local ] && grep -n /usr/local <<<"$page$setup"; then
    echo "the documents name /usr/local"
  fi
}
