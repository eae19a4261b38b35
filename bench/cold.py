#!/usr/bin/env python3
"""Times the digest tools on files that are not in memory.

Before each cold run the files are dropped from the page cache
(posix_fadvise DONTNEED) and checked to be gone (mincore); a run whose files
stayed is reported as such, with no figure. Beside ours: the system's tools
on the same cold files, our own time on the same files in memory, and the
device's own time (bench/device_read: the large file read with O_DIRECT in
4 MiB reads; the small ones, cold, by 32 readers at once). The floor of a
cold run is the larger of the device's time and ours in memory.
Prints Markdown; with --data, writes cold.tsv and cold_device.txt there for
bench/chart.sh.
Usage: bench/cold.py --build BUILD_DIR [--rounds N] [--size-mib N] [--data DIR]
"""
import argparse
import ctypes
import mmap
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from compare import machine, ms, read_tools, write_table

LIBC = ctypes.CDLL(None, use_errno=True)
LIBC.mincore.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_void_p]


def resident_pages(path):
    """How many of the file's pages are in the page cache."""
    size = os.path.getsize(path)
    if size == 0:
        return 0
    with open(path, "rb") as f:
        # A private mapping is writable for ctypes; nothing is read or written.
        mapped = mmap.mmap(f.fileno(), size, access=mmap.ACCESS_COPY)
        try:
            pages = (size + mmap.PAGESIZE - 1) // mmap.PAGESIZE
            vector = (ctypes.c_ubyte * pages)()
            view = (ctypes.c_char * size).from_buffer(mapped)
            if LIBC.mincore(ctypes.addressof(view), size, vector) != 0:
                sys.exit(f"mincore failed on {path}")
            del view
            return sum(v & 1 for v in vector)
        finally:
            mapped.close()


def evict(paths):
    """Drops the files from the page cache; True when none of them stayed."""
    for path in paths:
        fd = os.open(path, os.O_RDONLY)
        os.fdatasync(fd)
        os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        os.close(fd)
    return all(resident_pages(path) == 0 for path in paths)


def warm(paths):
    for path in paths:
        with open(path, "rb") as f:
            while f.read(1 << 20):
                pass


def timed(argv, cwd):
    start = time.perf_counter()
    subprocess.run(argv, cwd=cwd, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def device_of(path):
    """The block device that holds `path`, its read-ahead and largest request."""
    dev = os.stat(path).st_dev
    link = f"/sys/dev/block/{os.major(dev)}:{os.minor(dev)}"
    if not os.path.exists(link):
        return f"device {os.major(dev)}:{os.minor(dev)} (no block device: read-ahead unknown)"
    block = os.path.realpath(link)
    queue = os.path.join(block, "queue")
    if not os.path.isdir(queue):  # a partition: its disk's queue
        queue = os.path.join(os.path.dirname(block), "queue")
    settings = []
    for name in ("read_ahead_kb", "max_sectors_kb", "rotational"):
        try:
            settings.append(f"{name} {open(os.path.join(queue, name)).read().strip()}")
        except OSError:
            pass
    return f"{os.path.basename(block)}: " + ", ".join(settings)


def make_files(root, size_mib):
    rng = random.Random(1)
    big = os.path.join(root, "big")
    with open(big, "wb") as f:
        for _ in range(size_mib):
            f.write(os.urandom(1 << 20))
    sets = {}
    for name, count, low, high in (("medium", 4000, 32 << 10, 48 << 10),
                                   ("small", 10000, 1024, 1024)):
        folder = os.path.join(root, name)
        os.mkdir(folder)
        for i in range(count):
            with open(os.path.join(folder, f"f{i:05d}"), "wb") as f:
                f.write(os.urandom(rng.randint(low, high)))
        sets[name] = folder
    return big, sets


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--size-mib", type=int, default=1024)
    parser.add_argument("--data")
    args = parser.parse_args()
    algorithms = read_tools(args.build)
    tools = list(algorithms)
    system = {t: f"/usr/bin/{t}" for t in tools if os.access(f"/usr/bin/{t}", os.X_OK)}
    device_read = os.path.abspath(os.path.join(args.build, "bench", "device_read"))

    root = tempfile.mkdtemp(prefix="digest-cold.")
    try:
        probe = os.path.join(root, "probe")
        with open(probe, "wb") as f:
            f.write(b"x" * 65536)
        if not evict([probe]):
            sys.exit(f"the page cache keeps the files in {root} (a tmpfs?): set TMPDIR to a "
                     "directory on a disk")
        bin_dir = os.path.join(root, "bin")
        os.mkdir(bin_dir)
        shutil.copy(os.path.join(args.build, "digest"), os.path.join(bin_dir, "digest"))
        subprocess.run([os.path.join(bin_dir, "digest"), "-install", bin_dir], check=True,
                       stdout=subprocess.DEVNULL)
        ours = {t: os.path.join(bin_dir, t) for t in tools}
        print("making the files", file=sys.stderr)
        big, sets = make_files(root, args.size_mib)
        device = device_of(big)

        # (case, tool, files, cwd, our argv, their argv, device argv)
        cases = []
        big_case = f"{args.size_mib} MiB file"
        for tool in tools:
            cases.append((big_case, tool, [big], root, [ours[tool], big],
                          [system[tool], big] if tool in system else None,
                          [device_read, "--direct", "1", big]))
        for name, label in (("medium", "4,000 files of 32-48 KiB"),
                            ("small", "10,000 files of 1 KiB")):
            names = sorted(os.listdir(sets[name]))
            files = [os.path.join(sets[name], n) for n in names]
            for tool in ("md5sum", "sha256sum", "sha3sum256"):
                cases.append((label, tool, files, sets[name], [ours[tool], "*"],
                              [system[tool]] + names if tool in system else None,
                              [device_read, "32"] + files))

        rows = []
        print(f"  {device}", file=sys.stderr)
        print("measuring (median ms: ours cold, theirs cold, ours warm, device)", file=sys.stderr)
        for case, tool, files, cwd, mine, theirs, direct in cases:
            times = {"ours cold": [], "theirs cold": [], "ours warm": [], "device": []}
            missed = 0
            for _ in range(args.rounds):
                for kind, argv in (("ours cold", mine), ("theirs cold", theirs),
                                   ("device", direct)):
                    if argv is None:
                        continue
                    if not evict(files):
                        missed += 1
                        continue
                    times[kind].append(timed(argv, cwd))
                warm(files)
                times["ours warm"].append(timed(mine, cwd))
            if missed:
                print(f"  {case} {tool}: {missed} runs did not start cold (files stayed in "
                      "memory); their figures are left out", file=sys.stderr)
            medians = {k: statistics.median(v) if v else None for k, v in times.items()}
            rows.append((case, tool, medians["ours cold"], medians["theirs cold"],
                         medians["ours warm"], medians["device"]))
            shown = " ".join(f"{ms(v):>8}" if v else "       -" for v in medians.values())
            print(f"  {case:26} {tool:11} {shown}", file=sys.stderr, flush=True)
    finally:
        shutil.rmtree(root, ignore_errors=True)

    print(f"Machine: {machine()}; {device}; medians of {args.rounds} runs; files dropped from "
          "the page cache before each cold run.\n")
    print("| case | tool | ours cold (ms) | coreutils cold (ms) | ours warm (ms) | device (ms) "
          "| ours cold / floor | coreutils cold / floor | ours cold / coreutils cold |")
    print("|---|---|---:|---:|---:|---:|---:|---:|---:|")

    def ratio(a, b):
        return f"{a / b:.2f}" if a and b else "-"

    for case, tool, cold, theirs, warm_time, direct in rows:
        floor = max(warm_time, direct)
        print(f"| {case} | {tool} | {ms(cold) if cold else '-'} | {ms(theirs) if theirs else '-'} "
              f"| {ms(warm_time)} | {ms(direct)} | {ratio(cold, floor)} | {ratio(theirs, floor)} "
              f"| {ratio(cold, theirs)} |")
    if args.data:
        os.makedirs(args.data, exist_ok=True)
        write_table(os.path.join(args.data, "cold.tsv"),
                    ["case", "ours_cold_ms", "coreutils_cold_ms", "ours_warm_ms", "device_ms"],
                    [(f"{case}, {tool}",) + row[2:] for row in rows for case, tool in [row[:2]]])
        with open(os.path.join(args.data, "cold_device.txt"), "w") as f:
            f.write(f"{device}\n")


if __name__ == "__main__":
    main()
