#!/usr/bin/env python3
"""Times the digest tools against the system's own, whole commands, with hyperfine.

Each comparison runs the two commands in alternating rounds (ours, theirs,
ours, theirs, ...) so that drifts of a shared machine hit both alike, then
reports median times and the ratio ours/theirs (lower is better for us).
Start-up is measured apart, every program in strict alternation run by run:
each tool, the system's md5sum, and the floor programs that the benchmark
build makes (bench/startup_floor.cpp).
Prints Markdown; with --data, also writes the figures that bench/chart.sh
draws as tab-separated files in that directory.
Usage: bench/compare.py --build BUILD_DIR [--rounds N] [--size-mib N] [--names N]
                        [--startup-runs N] [--data DIR]
"""
import argparse
import json
import os
import platform
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time



def read_tools(build):
    """The tools in table order with libcrypto's name for each, from the build's tools.txt."""
    tools = {}
    for line in open(os.path.join(build, "tools.txt")):
        if line.strip() and not line.startswith("#"):
            name, _algorithm, _length, reference = line.split()
            tools[name] = reference
    return tools


ALGORITHMS = {}  # tool name -> libcrypto's algorithm name, from the build
TOOLS = []
SYSTEM = {}  # the system's own tools of the same names, by full path: a PATH may lead to ours
SYSTEM_MD5SUM = "md5sum (the system's)"
# rhash's option for each tool's algorithm.
RHASH = {"md5sum": "md5", "sha1sum": "sha1", "sha256sum": "sha256", "sha384sum": "sha384",
         "sha512sum": "sha512", "sha3sum224": "sha3-224", "sha3sum256": "sha3-256",
         "sha3sum384": "sha3-384", "sha3sum512": "sha3-512"}


def hyperfine_times(commands, runs, shell, cwd=None):
    """Runs each of `commands` `runs` times and returns their times (s)."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        args = ["hyperfine", "--style", "none", "--runs", str(runs), "--export-json", out.name]
        if not shell:
            args.append("-N")
        subprocess.run(args + ["--"] + commands, check=True, stdout=subprocess.DEVNULL, cwd=cwd)
        results = json.load(open(out.name))["results"]
    return [r["times"] for r in results]


def compare(ours, theirs, rounds, runs, shell=False, cwd=None):
    mine, other = [], []
    for _ in range(rounds):
        a, b = hyperfine_times([ours, theirs], runs, shell, cwd)
        mine += a
        other += b
    m, o = statistics.median(mine), statistics.median(other)
    return m, o, m / o


def peak_rss_kib(command, stdin_path=None, zero_bytes=None, cwd=None):
    """Peak RSS of `command` alone, its input from a file or a pipe of zero bytes."""
    producer = None
    if zero_bytes is not None:
        producer = subprocess.Popen(["head", "-c", str(zero_bytes), "/dev/zero"],
                                    stdout=subprocess.PIPE)
        stdin = producer.stdout
    else:
        stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdin=stdin, cwd=cwd,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True)
    if producer:
        producer.stdout.close()
        producer.wait()
    return int(result.stderr.decode().strip().splitlines()[-1])


def make_names(root, count):
    """A directory of `count` empty files with names of 26 bytes."""
    names = os.path.join(root, "names")
    os.mkdir(names)
    for i in range(count):
        os.close(os.open(os.path.join(names, f"document-number-{i:06d}.txt"),
                         os.O_CREAT | os.O_WRONLY, 0o644))
    return names


def make_data(root, size_mib):
    big = os.path.join(root, "big")
    with open(big, "wb") as f:
        for _ in range(size_mib):
            f.write(os.urandom(1 << 20))
    small = os.path.join(root, "small")
    os.mkdir(small)
    for i in range(10000):
        with open(os.path.join(small, f"f{i:05d}"), "wb") as f:
            f.write(os.urandom(1024))
    open(os.path.join(root, "mib"), "wb").write(os.urandom(1 << 20))
    # Warm the page cache: every case reads from memory, not the disk.
    for name in sorted(os.listdir(small)):
        open(os.path.join(small, name), "rb").read()
    with open(big, "rb") as f:
        while f.read(1 << 24):
            pass
    return big, small


# One MiB of ASCII white space.
WHITE_RUN = (b" \n\t" * 349526)[:1 << 20]


def minor_faults(command):
    """Median minor page faults of `command` on empty input, of 21 runs."""
    counts = []
    for _ in range(21):
        result = subprocess.run(["/usr/bin/time", "-f", "%R"] + command, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True)
        counts.append(int(result.stderr.decode().strip().splitlines()[-1]))
    return statistics.median(counts)


def ms(seconds):
    return f"{seconds * 1000:.1f}"


def startup_times(commands, runs):
    """Median wall time (s) of each command (an argument list) on empty input,
    `runs` runs each, one of each in turn, so that every drift of a shared
    machine hits them all alike. Each is started directly, without a shell."""
    null = os.open(os.devnull, os.O_RDWR)
    actions = [(os.POSIX_SPAWN_DUP2, null, fd) for fd in (0, 1, 2)]
    times = [[] for _ in commands]
    for round_ in range(runs + 20):  # the first 20 warm the caches
        for i, command in enumerate(commands):
            start = time.perf_counter()
            pid = os.posix_spawn(command[0], command, os.environ, file_actions=actions)
            _, status = os.waitpid(pid, 0)
            elapsed = time.perf_counter() - start
            if status != 0:
                sys.exit(f"{' '.join(command)} failed")
            if round_ >= 20:
                times[i].append(elapsed)
    os.close(null)
    return [statistics.median(t) for t in times]


def machine():
    """The machine the figures come from, in one line."""
    cpu = "unknown CPU"
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
    flags = open("/proc/cpuinfo").read()
    features = ", ".join(f for f in ("sha_ni", "avx2", "avx512f") if f" {f}" in flags)
    system = ""
    if os.path.exists("/etc/os-release"):
        for line in open("/etc/os-release"):
            if line.startswith("PRETTY_NAME="):
                system = line.split("=", 1)[1].strip().strip('"') + ", "
    return (f"{cpu} ({features}), {os.cpu_count()} cores, {system}{platform.system()} "
            f"{platform.release()}")


def write_table(path, header, rows):
    """A tab-separated file: the header line, then one line per row; "-"
    stands for a figure that does not exist."""
    with open(path, "w") as f:
        f.write("\t".join(header) + "\n")
        for row in rows:
            f.write("\t".join("-" if v is None else (f"{v * 1000:.3f}" if isinstance(v, float)
                                                      else str(v)) for v in row) + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--size-mib", type=int, default=1024)
    parser.add_argument("--names", type=int, default=300000)
    parser.add_argument("--startup-runs", type=int, default=1000)
    parser.add_argument("--data")
    args = parser.parse_args()
    ALGORITHMS.update(read_tools(args.build))
    TOOLS.extend(ALGORITHMS)
    SYSTEM.update({t: f"/usr/bin/{t}" for t in TOOLS if os.access(f"/usr/bin/{t}", os.X_OK)})
    digest = os.path.abspath(os.path.join(args.build, "digest"))
    minimal = os.path.abspath(os.path.join(args.build, "bench", "minimal_loop"))
    floors = {name: os.path.abspath(os.path.join(args.build, "bench", program)) for name, program in
              (("floor", "startup_floor"), ("floor + libcrypto", "startup_floor_libcrypto"),
               ("floor + malloc", "startup_floor_malloc"),
               ("floor + libstdc++", "startup_floor_libstdcxx"),
               ("floor + all + the run's calls", "startup_floor_all"))}

    root = tempfile.mkdtemp(prefix="digest-bench.")
    try:
        bin_dir = os.path.join(root, "bin")
        os.mkdir(bin_dir)
        shutil.copy(digest, os.path.join(bin_dir, "digest"))
        subprocess.run([os.path.join(bin_dir, "digest"), "-install", bin_dir], check=True,
                       stdout=subprocess.DEVNULL)
        big, small = make_data(root, args.size_mib)
        # Bare names from inside the directory: one argument string may hold
        # at most 128 KiB.
        small_files = " ".join(shlex.quote(n) for n in sorted(os.listdir(small)))
        ours = {t: os.path.join(bin_dir, t) for t in TOOLS}
        size = f"{args.size_mib} MiB"
        rows = []

        def row(case, tool, versus, result):
            rows.append((case, tool, versus) + result)
            print(f"  {case:24} {tool:11} vs {versus:22} {ms(result[0]):>9} {ms(result[1]):>9}"
                  f" {result[2]:6.2f}", file=sys.stderr, flush=True)

        print(f"measuring start-up ({args.startup_runs} runs of each)", file=sys.stderr)
        programs = dict(floors)
        programs[SYSTEM_MD5SUM] = SYSTEM["md5sum"]
        programs.update({tool: ours[tool] for tool in TOOLS})
        startup = dict(zip(programs, startup_times([[p] for p in programs.values()],
                                                   args.startup_runs)))
        print("measuring (median ms: ours, theirs, ratio)", file=sys.stderr)
        row("empty stdin", "md5sum", "openssl dgst -md5",
            compare(ours["md5sum"], "openssl dgst -md5", args.rounds, 40))
        for tool in SYSTEM:
            row(f"{size} file", tool, tool, compare(f"{ours[tool]} {big}", f"{SYSTEM[tool]} {big}",
                                                    args.rounds, 1))
        for tool in TOOLS:
            row(f"{size} file", tool, f"openssl dgst -{ALGORITHMS[tool]}",
                compare(f"{ours[tool]} {big}", f"openssl dgst -{ALGORITHMS[tool]} {big}",
                        args.rounds, 1))
        for tool in TOOLS:
            row(f"{size} file", tool, f"rhash --{RHASH[tool]}",
                compare(f"{ours[tool]} {big}", f"rhash --{RHASH[tool]} {big}", args.rounds, 1))
        for tool in TOOLS:
            row(f"{size} file", tool, "minimal 8 KiB loop",
                compare(f"{ours[tool]} {big}", f"{minimal} {ALGORITHMS[tool]} {big}",
                        args.rounds, 1))
        stdin_tools = [t for t in ("md5sum", "sha1sum", "sha256sum", "sha512sum") if t in SYSTEM]
        for tool in stdin_tools:
            row(f"{size} stdin, file", tool, tool,
                compare(f"{ours[tool]} < {big}", f"{SYSTEM[tool]} < {big}", args.rounds, 1,
                        shell=True))
        for tool in stdin_tools:
            row(f"{size} stdin, pipe", tool, tool,
                compare(f"cat {big} | {ours[tool]}", f"cat {big} | {SYSTEM[tool]}", args.rounds,
                        1, shell=True))
        # A white run is held back until something else follows: it must cost
        # about what other bytes do.
        quarter = f"{args.size_mib // 4} MiB"
        random_quarter = os.path.join(root, "random-quarter")
        with open(big, "rb") as f, open(random_quarter, "wb") as out:
            out.write(f.read((args.size_mib // 4 << 20) + 2))
        for name, white in (("inner", b"a" + WHITE_RUN * (args.size_mib // 4) + b"b"),
                            ("trailing", b"a" + WHITE_RUN * (args.size_mib // 4))):
            path = os.path.join(root, f"white-{name}")
            with open(path, "wb") as f:
                f.write(white)
            row(f"{quarter} stdin, white run {name}", "md5sum", "random bytes",
                compare(f"{ours['md5sum']} < {path}", f"{ours['md5sum']} < {random_quarter}",
                        args.rounds, 1, shell=True))
        for tool in SYSTEM:
            row("10,000 files of 1 KiB", tool, tool,
                compare(f"{ours[tool]} *", f"{SYSTEM[tool]} {small_files}", args.rounds, 3,
                        cwd=small))
        for tool in TOOLS:
            row("10,000 files of 1 KiB", tool, f"openssl dgst -{ALGORITHMS[tool]}",
                compare(f"{ours[tool]} *", f"openssl dgst -{ALGORITHMS[tool]} {small_files}",
                        args.rounds, 3, cwd=small))

        for tool in TOOLS:
            row("10,000 files of 1 KiB", tool, f"rhash --{RHASH[tool]}",
                compare(f"{ours[tool]} *", f"rhash --{RHASH[tool]} {small_files}", args.rounds, 3,
                        cwd=small))

        faults = {SYSTEM_MD5SUM: minor_faults([SYSTEM["md5sum"]])}
        for tool in TOOLS:
            faults[tool] = minor_faults([ours[tool]])

        mib = os.path.join(root, "mib")
        memory = {
            "1 MiB file": peak_rss_kib([ours["sha256sum"], mib]),
            f"{size} file": peak_rss_kib([ours["sha256sum"], big]),
            "empty stdin": peak_rss_kib([ours["sha256sum"]]),
            "1 MiB stdin, file": peak_rss_kib([ours["sha256sum"]], mib),
            f"{size} stdin, file": peak_rss_kib([ours["sha256sum"]], big),
            "4 GiB stdin, pipe": peak_rss_kib([ours["sha256sum"]], zero_bytes=4 << 30),
        }

        # The file list: one pattern over a large directory, the same pattern
        # twenty times, and twenty different patterns that all match every name.
        names = make_names(root, args.names)
        many = f"{args.names:,} names"
        same = ["*"] * 20
        different = ["*", "*.txt", "d*", "*t", "doc*", "*number*", "?*", "*?", "document-*",
                     "*-*", "*.*", "[d]*", "*[t]", "*-??????.txt", "do*txt", "*n*", "*e*", "*m*",
                     "docu*", "[a-z]*"]
        lists = []
        for case, patterns in ((f"{many}, '*' once", ["*"]),
                               (f"{many}, '*' twenty times", same),
                               (f"{many}, twenty patterns", different)):
            command = [ours["sha256sum"]] + patterns
            times = hyperfine_times([" ".join(shlex.quote(a) for a in command)], 3, False,
                                    cwd=names)[0]
            lists.append((case, statistics.median(times), peak_rss_kib(command, cwd=names)))
            print(f"  {case:40} {ms(lists[-1][1]):>9} ms {lists[-1][2]:>8} KiB", file=sys.stderr,
                  flush=True)
    finally:
        shutil.rmtree(root, ignore_errors=True)

    print(f"Machine: {machine()}; {args.rounds} alternating rounds per comparison.\n")
    print(f"Start-up, an empty run ({args.startup_runs} runs of each, in strict alternation; "
          "medians):\n")
    print("| program | ms | × floor | × md5sum |")
    print("|---|---:|---:|---:|")
    for name, seconds in startup.items():
        print(f"| {name} | {seconds * 1000:.3f} | {seconds / startup['floor']:.3f} | "
              f"{seconds / startup[SYSTEM_MD5SUM]:.3f} |")
    print()
    print("| case | tool | against | ours (ms) | theirs (ms) | ours/theirs |")
    print("|---|---|---|---:|---:|---:|")
    for case, tool, versus, m, o, ratio in rows:
        print(f"| {case} | {tool} | {versus} | {ms(m)} | {ms(o)} | {ratio:.2f} |")
    print("\nMinor page faults of an empty run (median of 21, from /usr/bin/time):\n")
    print("| tool | page faults |")
    print("|---|---:|")
    for tool, count in faults.items():
        print(f"| {tool} | {count:.0f} |")
    print("\nPeak resident memory of ours (sha256sum, KiB, from /usr/bin/time):\n")
    print("| case | peak RSS (KiB) |")
    print("|---|---:|")
    for case, kib in memory.items():
        print(f"| {case} | {kib} |")
    print("\nThe file list (sha256sum over empty files; median of 3 runs, peak RSS):\n")
    print("| case | time (ms) | peak RSS (KiB) |")
    print("|---|---:|---:|")
    for case, seconds, kib in lists:
        print(f"| {case} | {ms(seconds)} | {kib} |")

    if args.data:
        os.makedirs(args.data, exist_ok=True)
        with open(os.path.join(args.data, "machine.txt"), "w") as f:
            f.write(f"{machine()}\n")
        write_table(os.path.join(args.data, "startup.tsv"), ["program", "ms"],
                    [(name, seconds) for name, seconds in startup.items()])
        # Each ratio from the two sides of one comparison, measured in the
        # same alternating rounds: ours is measured anew against each.
        pairs = {(case, tool, versus): (m, o) for case, tool, versus, m, o, ratio in rows}
        for case, name in ((f"{size} file", "file"), ("10,000 files of 1 KiB", "small_files")):
            table = []
            for tool in TOOLS:
                coreutils = pairs.get((case, tool, tool), (None, None))
                openssl = pairs[(case, tool, f"openssl dgst -{ALGORITHMS[tool]}")]
                table.append((tool, *coreutils, *openssl))
            write_table(os.path.join(args.data, f"{name}.tsv"),
                        ["tool", "ours_vs_coreutils_ms", "coreutils_ms", "ours_vs_openssl_ms",
                         "openssl_ms"], table)


if __name__ == "__main__":
    main()
