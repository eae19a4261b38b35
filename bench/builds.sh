#!/usr/bin/env bash
# This build against builds of other revisions and coreutils on files not
# in memory: 4,000 files of 32-48 KiB, md5sum, each run on files just
# dropped from the page cache (bench/alternate.py --evict, in strict
# alternation), on TMPDIR's disk and, as root, on an overlayfs of it (the
# root of most containers), mounted in a mount namespace of its own. Each
# revision is built as a release in a worktree of its own, then removed.
# Prints Markdown; with --data DIR, writes it to DIR/cold_builds.md too.
#   bench/builds.sh [--rounds N] [--data DIR] REV...
#   bench/builds.sh --rounds 9 --data bench/results ae58742 d199093
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"
cd "$root"
rounds=9 data=
while (($#)); do
  case $1 in
    --rounds) rounds=$2 && shift 2 ;;
    --data) data=$2 && shift 2 ;;
    *) break ;;
  esac
done
need_packages "${packages_build[@]}" coreutils python3 util-linux
work=$(mktemp -d "${TMPDIR:-/var/tmp}/digest-builds.XXXXXX")
trap 'rm -rf "$work"; git worktree prune' EXIT
cmake --preset bench >/dev/null
cmake --build --preset bench --target digest >&2
commands=()
for rev in "$@"; do
  git worktree add -q --detach "$work/src-$rev" "$rev"
  cmake -S "$work/src-$rev" -B "$work/build-$rev" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$work/build-$rev" --target digest >&2
  mkdir "$work/$rev" && cp "$work/build-$rev/digest" "$work/$rev/md5sum"
  git worktree remove --force "$work/src-$rev"
  commands+=("$work/$rev/md5sum 'FILES/*'")
done
mkdir "$work/this" && cp build/bench/digest "$work/this/md5sum"
commands+=("$work/this/md5sum 'FILES/*'" "md5sum FILES/*")
python3 - "$work/lower" <<'PY'
import os, random, sys
rng = random.Random(1)
os.mkdir(sys.argv[1])
for i in range(4000):
    with open(os.path.join(sys.argv[1], f"f{i:05d}"), "wb") as f:
        f.write(os.urandom(rng.randint(32 << 10, 48 << 10)))
PY
sync
# alternate.py's lines, the revisions named instead of their paths.
table() {
  sed -E "s|$work/([^/]+)/md5sum '[^']*'|\\1|; s|md5sum [^ ]*/\\*\$|coreutils md5sum|" |
    awk '{name = $4; if ($5 != "") name = name " " $5; printf "| %s | %s s | %s |\n", name, $1, $3}'
}
out=$(
  echo "4,000 files of 32-48 KiB not in memory, md5sum, median of $rounds runs in alternation"
  echo "(bench/builds.sh --rounds $rounds $*; \"this\": $(git rev-parse --short HEAD)):"
  echo
  echo "| on TMPDIR's disk | time | against the first |"
  echo "|---|---:|---:|"
  python3 bench/alternate.py --evict "$work/lower" "$rounds" \
    "${commands[@]//FILES/$work/lower}" | table
  if [ "$(id -u)" = 0 ]; then
    mkdir "$work/upper" "$work/work" "$work/merged"
    echo
    echo "| on an overlayfs of it | time | against the first |"
    echo "|---|---:|---:|"
    unshare --mount --propagation private sh -c \
      'mount -t overlay overlay -o "lowerdir=$1,upperdir=$2,workdir=$3" "$4" && shift 4 && exec "$@"' \
      sh "$work/lower" "$work/upper" "$work/work" "$work/merged" \
      python3 bench/alternate.py --evict "$work/lower" "$rounds" \
      "${commands[@]//FILES/$work/merged}" | table
  else
    echo
    echo "(no overlayfs: mounting one needs root)"
  fi
)
echo "$out"
[ -z "$data" ] || echo "$out" >"$data/cold_builds.md"
