#!/usr/bin/env bash
# Builds the release executable and the benchmark programs, then measures:
# the digest type in process (Google Benchmark) and whole commands against
# the system's tools and the floor of an empty run (hyperfine and strict
# alternation), then on files not in memory (bench/cold.py: set TMPDIR to
# a directory on a disk, not a tmpfs). Prints Markdown; progress goes to
# stderr. The figures that BENCHMARKS.md charts go to bench/results/, and
# bench/chart.sh draws them.
#   bench/run.sh [--rounds N] [--size-mib N] [--names N] [--startup-runs N]
#                [--devices disk,disk-128k,overlay,hdd,ssd,hdd-loop,ssd-loop]
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"
cd "$root"
bench_packages=(libbenchmark-dev hyperfine time openssl rhash coreutils python3)
need_packages "${packages_build[@]}" "${bench_packages[@]}" util-linux mount e2fsprogs
cmake --preset bench >/dev/null
cmake --build --preset bench >&2

echo "## In process: Hasher against libcrypto EVP, updates of 8 KiB and 128 KiB"
echo
echo '```'
build/bench/bench/hasher_benchmark --benchmark_min_time=0.5 2>/dev/null |
  tee bench/results/hasher.txt
echo '```'
echo
echo "## A hint's cost, and the confinement's"
echo
echo "As the program runs before it confines itself, then after (--confined):"
echo
echo '```'
hint_dir="${TMPDIR:-/var/tmp}/digest-hint-cost"
{
  build/bench/bench/hint_cost --benchmark_min_time=0.5 2>/dev/null
  build/bench/bench/hint_cost --confined --benchmark_min_time=0.5 2>/dev/null
} | tee bench/results/hint_cost.txt
rm -rf "$hint_dir"
echo '```'
echo
echo "## Whole commands"
echo
compare=("$@")
python3 bench/compare.py --build build/bench --data bench/results "${compare[@]}"

# cold.py takes the rounds, the size of the big file and the devices alone:
# by default the disk at its read-ahead and at 128 KiB, an overlay of it,
# and loop devices of its own throttled like a spinning disk and an SSD, at
# a disk's read-ahead and at the loop device's own (as root; skipped,
# saying why, elsewhere), each made and removed by cold.py, measured in 3
# rounds on a 64 MiB file (cold.py's defaults: a round takes minutes).
cold=(--devices disk,disk-128k,overlay,hdd,ssd,hdd-loop,ssd-loop)
while (($#)); do
  case $1 in
    --rounds | --size-mib | --devices) cold+=("$1" "$2") && shift ;;
    *) shift ;;
  esac
  shift
done

# The same against Debian 13's peers (coreutils 9.7, which links libcrypto
# and reads 32 KiB at a time; OpenSSL 3.5), in scripts/test-debian13.sh's
# root where it can be made: bench/results/debian13/.
if why="$(can_enter_debian13 2>&1)"; then
  echo
  echo "## Whole commands against Debian 13's peers"
  echo
  in_debian13 env DIGEST_COMPARE="${compare[*]}" bash -c 'source scripts/common.sh
    need_packages "$@" >&2
    cmake --preset bench >/dev/null && cmake --build --preset bench >&2
    python3 bench/compare.py --build build/bench --data build/debian13-results $DIGEST_COMPARE' \
    bash "${packages_build[@]}" "${bench_packages[@]}"
  mkdir -p bench/results/debian13
  cp "$(debian13_root)"/src/build/debian13-results/* bench/results/debian13/
else
  echo "Debian 13's peers: not measured: $why" >&2
fi
echo
echo "## Files not in memory"
echo
python3 bench/cold.py --build build/bench --data bench/results "${cold[@]}" |
  tee bench/results/cold.md

# A TAB in the three shells against each shell's own completion of `ls`,
# and after a wrapper against the shell's own set-up alone: an install of
# this build in a prefix of its own.
prefix=$(mktemp -d)
cmake --install build/bench --prefix "$prefix" >/dev/null
for kind in tab_time tab_wrappers; do
  options=(--rounds 5) caption="medians of 5"
  [ $kind = tab_time ] || options=(--wrappers --rounds 9) caption="medians of 9"
  {
    echo "Made by \`python3 bench/tab_time.py --prefix PREFIX --build build/bench ${options[*]}\`"
    echo "($caption; PREFIX an install of this build) on the machine of machine.txt."
    echo
    python3 bench/tab_time.py --prefix "$prefix" --build build/bench "${options[@]}"
  } >bench/results/$kind.md
  echo
  cat bench/results/$kind.md
done
rm -rf "$prefix"
bench/chart.sh
