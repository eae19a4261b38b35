#!/usr/bin/env bash
# Builds the release executable and the benchmark programs, then measures:
# the digest type in process (Google Benchmark) and whole commands against
# the system's tools and the floor of an empty run (hyperfine and strict
# alternation), then on files not in memory (bench/cold.py: set TMPDIR to
# a directory on a disk, not a tmpfs). Prints Markdown; progress goes to
# stderr. The figures that BENCHMARKS.md charts go to bench/results/, and
# bench/chart.sh draws them.
#   bench/run.sh [--rounds N] [--size-mib N] [--names N] [--startup-runs N]
#                [--devices disk,disk-128k,hdd,ssd]
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"
cd "$root"
need_packages "${packages_build[@]}" libbenchmark-dev hyperfine time openssl coreutils python3 \
  util-linux mount e2fsprogs
cmake --preset bench >/dev/null
cmake --build --preset bench >&2

echo "## In process: Hasher against libcrypto EVP, updates of 8 KiB and 128 KiB"
echo
echo '```'
build/bench/bench/hasher_benchmark --benchmark_min_time=0.5 2>/dev/null
echo '```'
echo
echo "## Whole commands"
echo
python3 bench/compare.py --build build/bench --data bench/results "$@"

# cold.py takes the rounds, the size of the big file and the devices alone:
# by default the disk at its read-ahead and at 128 KiB, and loop devices of
# its own throttled like a spinning disk and an SSD (as root; skipped,
# saying why, elsewhere), each made and removed by cold.py.
cold=(--devices disk,disk-128k,hdd,ssd)
while (($#)); do
  case $1 in
    --rounds | --size-mib | --devices) cold+=("$1" "$2") && shift ;;
    *) shift ;;
  esac
  shift
done
echo
echo "## Files not in memory"
echo
python3 bench/cold.py --build build/bench --data bench/results "${cold[@]}"
bench/chart.sh
