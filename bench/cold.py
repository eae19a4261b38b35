#!/usr/bin/env python3
"""Times the digest tools on files that are not in memory.

Before each cold run the files are dropped from the page cache
(posix_fadvise DONTNEED) and checked to be gone (mincore); a run whose files
stayed is reported as such, with no figure. Beside ours: the system's tools
on the same cold files, our own time on the same files in memory, and the
device's own time (bench/device_read: the large file read with O_DIRECT in
4 MiB reads; the small ones, cold, by 32 readers at once). The floor of a
cold run is the larger of the device's time and ours in memory. Each cold
run also counts the requests the device served (its stat file in /sys,
before and after).

--devices names where the files lie, one table each:
  disk       a temporary directory of TMPDIR's disk, at its read-ahead;
  disk-128k  the same with the disk's read_ahead_kb set to 128 for the
             measurement (the common default), then put back;
  overlay    an overlayfs (the root of most containers) whose layers are
             directories of TMPDIR's disk: there a read that may not wait
             is refused, and the program looks at the pages instead;
             mounted, and unmounted again, by this script, as root;
  hdd, ssd   a loop device of its own (ext4 on a file of TMPDIR's disk,
             direct I/O), its reads throttled like a spinning disk (200
             requests and 150 MB a second) or a SATA SSD (20,000 requests
             and 550 MB a second) by a control group of its own (cgroup v2
             io.max, else v1 blkio.throttle), read_ahead_kb 128 as a disk's
             (--throttled-read-ahead-kb to change it); made, and removed
             again, by this script, as root. Skipped, saying why, where the
             machine offers no throttle. Measured with --throttled-rounds
             and --throttled-size-mib (a round takes minutes there);
  hdd-loop, ssd-loop  the same at the loop device's own read_ahead_kb
             (the kernel's default for a loop device, larger than a
             disk's): what the kernel's read-ahead does there decides
             how far ahead a reader gets.
Prints Markdown; with --data, writes cold.tsv (disk), cold_DEVICE.tsv for
the others and cold_device.txt, one line a device, there for bench/chart.sh.
Usage: bench/cold.py --build BUILD_DIR [--rounds N] [--size-mib N]
                     [--throttled-rounds N] [--throttled-size-mib N]
                     [--devices disk,disk-128k,overlay,hdd,ssd,hdd-loop,ssd-loop]
                     [--data DIR]
"""
import argparse
import contextlib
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


def timed(argv, cwd, place):
    """Seconds that `argv` took, run where `place` says, and the requests
    the device served meanwhile."""
    before = place.requests()
    start = time.perf_counter()
    subprocess.run(place.prefix + argv, cwd=cwd, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start, place.requests() - before


def block_of(path):
    """The /sys directory of the block device that holds `path`, and its
    queue's; None where there is none."""
    dev = os.stat(path).st_dev
    link = f"/sys/dev/block/{os.major(dev)}:{os.minor(dev)}"
    if not os.path.exists(link):
        return None, None
    block = os.path.realpath(link)
    queue = os.path.join(block, "queue")
    if not os.path.isdir(queue):  # a partition: its disk's queue
        queue = os.path.join(os.path.dirname(block), "queue")
    return block, queue


def device_of(path):
    """The block device that holds `path`, its read-ahead and largest request."""
    block, queue = block_of(path)
    if block is None:
        dev = os.stat(path).st_dev
        return f"device {os.major(dev)}:{os.minor(dev)} (no block device: read-ahead unknown)"
    settings = []
    for name in ("read_ahead_kb", "max_sectors_kb", "rotational"):
        try:
            settings.append(f"{name} {open(os.path.join(queue, name)).read().strip()}")
        except OSError:
            pass
    return f"{os.path.basename(block)}: " + ", ".join(settings)


class Place:
    """Where the files of one table lie: a directory, how to run a command
    there (the throttle's group), and the device's count of reads."""

    def __init__(self, name, root, label, prefix=(), stat=None):
        self.name, self.root, self.label, self.prefix = name, root, label, list(prefix)
        self.stat = stat

    def requests(self):
        if self.stat is None:
            return 0
        with open(self.stat) as f:
            return int(f.read().split()[0])  # reads completed


def write_setting(path, value):
    with open(path, "w") as f:
        f.write(f"{value}\n")


@contextlib.contextmanager
def disk_place(base, name, read_ahead_kb=None):
    """A directory of the disk under `base`, with its read-ahead set to
    `read_ahead_kb` meanwhile where given."""
    root = tempfile.mkdtemp(prefix="disk.", dir=base)
    block, queue = block_of(root)
    stat = os.path.join(block, "stat") if block else None
    setting = os.path.join(queue, "read_ahead_kb") if queue else None
    before = open(setting).read().strip() if setting and read_ahead_kb else None
    try:
        if before is not None:
            write_setting(setting, read_ahead_kb)
        yield Place(name, root, device_of(root), stat=stat)
    finally:
        if before is not None:
            write_setting(setting, before)


@contextlib.contextmanager
def overlay_place(base, name):
    """The merged directory of an overlayfs whose layers are directories of
    the disk under `base`; raises OSError or CalledProcessError where it
    cannot be mounted (not root)."""
    root = tempfile.mkdtemp(prefix="overlay.", dir=base)
    layers = {layer: os.path.join(root, layer) for layer in ("lower", "upper", "work", "merged")}
    for path in layers.values():
        os.mkdir(path)
    block, _ = block_of(root)
    subprocess.run(["mount", "-t", "overlay", "overlay", "-o",
                    f"lowerdir={layers['lower']},upperdir={layers['upper']},"
                    f"workdir={layers['work']}", layers["merged"]], check=True)
    try:
        yield Place(name, layers["merged"], "overlayfs on " + device_of(root),
                    stat=os.path.join(block, "stat") if block else None)
    finally:
        subprocess.run(["umount", layers["merged"]], check=False)


THROTTLES = {"hdd": ("like a spinning disk", 200, 150_000_000),
             "ssd": ("like a SATA SSD", 20_000, 550_000_000)}
# The throttled devices: at a disk's read-ahead, and at the loop device's own.
THROTTLED = ("hdd", "ssd", "hdd-loop", "ssd-loop")


def throttle_group(name, device, iops, bps):
    """A control group whose reads of `device` (MAJ:MIN) are throttled, with
    the file its processes are written to; cgroup v2's io.max where the io
    controller is offered, else v1's blkio. Raises OSError where neither
    works."""
    unified = "/sys/fs/cgroup"
    controllers = os.path.join(unified, "cgroup.controllers")
    if os.path.exists(controllers) and "io" in open(controllers).read().split():
        group = os.path.join(unified, f"digest-bench-{name}")
        write_setting(os.path.join(unified, "cgroup.subtree_control"), "+io")
        os.makedirs(group, exist_ok=True)
        write_setting(os.path.join(group, "io.max"), f"{device} riops={iops} rbps={bps}")
        return group
    v1 = "/sys/fs/cgroup/blkio"
    if not os.path.isdir(v1):
        raise OSError("neither cgroup v2's io controller nor v1's blkio is mounted")
    group = os.path.join(v1, f"digest-bench-{name}")
    os.makedirs(group, exist_ok=True)
    write_setting(os.path.join(group, "blkio.throttle.read_iops_device"), f"{device} {iops}")
    write_setting(os.path.join(group, "blkio.throttle.read_bps_device"), f"{device} {bps}")
    return group


@contextlib.contextmanager
def throttled_place(base, name, size_bytes, read_ahead_kb):
    """ext4 on a loop device of its own, its reads throttled as THROTTLES
    says; everything made here is removed again."""
    what, iops, bps = THROTTLES[name.split("-")[0]]
    image = os.path.join(base, f"{name}.img")
    mount = os.path.join(base, name)
    os.mkdir(mount)
    loop = group = None
    mounted = False
    try:
        with open(image, "wb") as f:
            f.truncate(size_bytes)
        loop = subprocess.run(["losetup", "--direct-io=on", "--find", "--show", image],
                              check=True, capture_output=True, text=True).stdout.strip()
        # Inode tables initialized now, not by a thread that reads meanwhile.
        subprocess.run(["mkfs.ext4", "-q", "-F", "-E", "lazy_itable_init=0,lazy_journal_init=0",
                        loop], check=True)
        subprocess.run(["mount", loop, mount], check=True)
        mounted = True
        sys_block = f"/sys/block/{os.path.basename(loop)}"
        if read_ahead_kb is not None:
            write_setting(os.path.join(sys_block, "queue", "read_ahead_kb"), read_ahead_kb)
        read_ahead_kb = open(os.path.join(sys_block, "queue", "read_ahead_kb")).read().strip()
        device = open(os.path.join(sys_block, "dev")).read().strip()
        group = throttle_group(name, device, iops, bps)
        procs = os.path.join(group, "cgroup.procs")
        label = (f"{os.path.basename(loop)} (ext4, direct I/O) throttled {what}: {iops} reads/s, "
                 f"{bps // 1_000_000} MB/s; read_ahead_kb {read_ahead_kb}, max_sectors_kb "
                 f"{open(os.path.join(sys_block, 'queue', 'max_sectors_kb')).read().strip()}")
        yield Place(name, mount, label, ["sh", "-c", 'echo $$ > "$0" && exec "$@"', procs],
                    os.path.join(sys_block, "stat"))
    finally:
        if mounted:
            subprocess.run(["umount", mount], check=False)
        if loop:
            subprocess.run(["losetup", "-d", loop], check=False)
        if group:
            with contextlib.suppress(OSError):
                os.rmdir(group)
        with contextlib.suppress(OSError):
            os.remove(image)
        with contextlib.suppress(OSError):
            os.rmdir(mount)


def make_files(root, size_mib, small=True):
    rng = random.Random(1)
    big = os.path.join(root, "big")
    with open(big, "wb") as f:
        for _ in range(size_mib):
            f.write(os.urandom(1 << 20))
    sets = {}
    kinds = [("medium", 4000, 32 << 10, 48 << 10)] + ([("small", 10000, 1024, 1024)] if small
                                                       else [])
    for name, count, low, high in kinds:
        folder = os.path.join(root, name)
        os.mkdir(folder)
        for i in range(count):
            with open(os.path.join(folder, f"f{i:05d}"), "wb") as f:
                f.write(os.urandom(rng.randint(low, high)))
        sets[name] = folder
    return big, sets


def measure(place, args, tools, ours, system, device_read):
    """The rows of one place's table."""
    throttled = place.name.split("-")[0] in THROTTLES
    print(f"making the files on {place.label}", file=sys.stderr)
    big, sets = make_files(place.root, args.size_mib, small=not throttled)
    # Written out before any figure: writeback would fall on the first runs.
    os.sync()
    # On a throttled device a cold run takes seconds: every tool on the big
    # file, two on the medium files.
    medium_tools = ("md5sum", "sha256sum") if throttled else ("md5sum", "sha256sum", "sha3sum256")
    # (case, tool, files, cwd, our argv, their argv, device argv)
    cases = []
    big_case = f"{args.size_mib} MiB file"
    for tool in tools:
        cases.append((big_case, tool, [big], place.root, [ours[tool], big],
                      [system[tool], big] if tool in system else None,
                      [device_read, "--direct", "1", big]))
    for name, label in (("medium", "4,000 files of 32-48 KiB"), ("small", "10,000 files of 1 KiB")):
        if name not in sets:
            continue
        names = sorted(os.listdir(sets[name]))
        files = [os.path.join(sets[name], n) for n in names]
        for tool in medium_tools if name == "medium" else ("md5sum", "sha256sum", "sha3sum256"):
            cases.append((label, tool, files, sets[name], [ours[tool], "*"],
                          [system[tool]] + names if tool in system else None,
                          [device_read, "32"] + files))

    rows = []
    print(f"  {place.label}", file=sys.stderr)
    print("measuring (median ms: ours cold, theirs cold, ours warm, device; requests: ours, "
          "theirs)", file=sys.stderr)
    for number, (case, tool, files, cwd, mine, theirs, direct) in enumerate(cases):
        if number == 0 and evict(files):
            timed(mine, cwd, place)  # the device's first run after the writes: not counted
        times = {"ours cold": [], "theirs cold": [], "ours warm": [], "device": []}
        requests = {"ours cold": [], "theirs cold": []}
        missed = 0
        for _ in range(args.rounds):
            for kind, argv in (("ours cold", mine), ("theirs cold", theirs), ("device", direct)):
                if argv is None:
                    continue
                if not evict(files):
                    missed += 1
                    continue
                seconds, served = timed(argv, cwd, place)
                times[kind].append(seconds)
                if kind in requests:
                    requests[kind].append(served)
            warm(files)
            times["ours warm"].append(timed(mine, cwd, place)[0])
        if missed:
            print(f"  {case} {tool}: {missed} runs did not start cold (files stayed in "
                  "memory); their figures are left out", file=sys.stderr)
        medians = {k: statistics.median(v) if v else None for k, v in times.items()}
        counts = {k: round(statistics.median(v)) if v and place.stat else None
                  for k, v in requests.items()}
        rows.append((case, tool, medians["ours cold"], medians["theirs cold"],
                     medians["ours warm"], medians["device"], counts["ours cold"],
                     counts["theirs cold"]))
        shown = " ".join(f"{ms(v):>8}" if v else "       -" for v in medians.values())
        served = " ".join(f"{v:>6}" if v is not None else "     -" for v in counts.values())
        print(f"  {case:26} {tool:11} {shown} {served}", file=sys.stderr, flush=True)
    return rows


def print_table(place, rows, rounds):
    print(f"{place.label}; medians of {rounds} runs; files dropped from the page cache before each "
          "cold run.\n")
    print("| case | tool | ours cold (ms) | coreutils cold (ms) | ours warm (ms) | device (ms) "
          "| ours cold / floor | coreutils cold / floor | ours cold / coreutils cold "
          "| requests: ours | coreutils |")
    print("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|")

    def ratio(a, b):
        return f"{a / b:.2f}" if a and b else "-"

    for case, tool, cold, theirs, warm_time, direct, ours_served, theirs_served in rows:
        floor = max(warm_time, direct)
        print(f"| {case} | {tool} | {ms(cold) if cold else '-'} | {ms(theirs) if theirs else '-'} "
              f"| {ms(warm_time)} | {ms(direct)} | {ratio(cold, floor)} | {ratio(theirs, floor)} "
              f"| {ratio(cold, theirs)} | {'-' if ours_served is None else ours_served} "
              f"| {'-' if theirs_served is None else theirs_served} |")
    print()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--size-mib", type=int, default=1024)
    parser.add_argument("--devices", default="disk")
    parser.add_argument("--throttled-read-ahead-kb", type=int, default=128)
    parser.add_argument("--throttled-rounds", type=int, default=3)
    parser.add_argument("--throttled-size-mib", type=int, default=64)
    parser.add_argument("--data")
    args = parser.parse_args()
    devices = args.devices.split(",")
    for device in devices:
        if device not in ("disk", "disk-128k", "overlay") and device not in THROTTLED:
            sys.exit(f"unknown device {device}: disk, disk-128k, overlay, " + ", ".join(THROTTLED))
    algorithms = read_tools(args.build)
    tools = list(algorithms)
    system = {t: f"/usr/bin/{t}" for t in tools if os.access(f"/usr/bin/{t}", os.X_OK)}
    device_read = os.path.abspath(os.path.join(args.build, "bench", "device_read"))

    base = tempfile.mkdtemp(prefix="digest-cold.")
    labels = []
    try:
        probe = os.path.join(base, "probe")
        with open(probe, "wb") as f:
            f.write(b"x" * 65536)
        if not evict([probe]):
            sys.exit(f"the page cache keeps the files in {base} (a tmpfs?): set TMPDIR to a "
                     "directory on a disk")
        bin_dir = os.path.join(base, "bin")
        os.mkdir(bin_dir)
        shutil.copy(os.path.join(args.build, "digest"), os.path.join(bin_dir, "digest"))
        subprocess.run([os.path.join(bin_dir, "digest"), "-install", bin_dir], check=True,
                       stdout=subprocess.DEVNULL)
        ours = {t: os.path.join(bin_dir, t) for t in tools}
        print(f"Machine: {machine()}.\n")
        for device in devices:
            device_args = args
            if device in THROTTLED:
                device_args = argparse.Namespace(**vars(args))
                device_args.rounds, device_args.size_mib = (args.throttled_rounds,
                                                            args.throttled_size_mib)
                # The files, the file system's own and room to spare.
                size = (device_args.size_mib << 20) + (400 << 20) + (device_args.size_mib << 18)
                read_ahead = None if device.endswith("-loop") else args.throttled_read_ahead_kb
                place = throttled_place(base, device, size, read_ahead)
            elif device == "overlay":
                place = overlay_place(base, device)
            else:
                place = disk_place(base, device, 128 if device == "disk-128k" else None)
            try:
                with place as where:
                    rows = measure(where, device_args, tools, ours, system, device_read)
            except (OSError, subprocess.CalledProcessError) as error:
                print(f"{device}: skipped, it cannot be made here ({error})\n")
                print(f"{device}: skipped ({error})", file=sys.stderr)
                continue
            print_table(where, rows, device_args.rounds)
            labels.append(f"{device}\t{where.label}")
            if args.data:
                os.makedirs(args.data, exist_ok=True)
                name = "cold.tsv" if device == "disk" else f"cold_{device}.tsv"
                write_table(os.path.join(args.data, name),
                            ["case", "ours_cold_ms", "coreutils_cold_ms", "ours_warm_ms",
                             "device_ms", "ours_requests", "coreutils_requests"],
                            [(f"{case}, {tool}",) + row[2:]
                             for row in rows for case, tool in [row[:2]]])
    finally:
        shutil.rmtree(base, ignore_errors=True)
    if args.data and labels:
        with open(os.path.join(args.data, "cold_device.txt"), "w") as f:
            f.write("\n".join(labels) + "\n")


if __name__ == "__main__":
    main()
