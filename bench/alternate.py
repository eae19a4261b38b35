#!/usr/bin/env python3
"""Runs shell commands in alternation and prints each one's median time and
its ratio to the first command's: for before/after comparisons on a noisy
machine, where runs of one command after another drift apart. With
--evict DIR, every file under DIR is dropped from the page cache before
each run (posix_fadvise DONTNEED), for runs on files not in memory.

    bench/alternate.py [--evict DIR] ROUNDS COMMAND [COMMAND...]
    bench/alternate.py 7 "old/digest md5sum big" "new/digest md5sum big"
    bench/alternate.py --evict medium 9 "old/md5sum 'medium/*'" "md5sum medium/*"
"""
import os
import statistics
import subprocess
import sys
import time


def evict(directory):
    for folder, _, names in os.walk(directory):
        for name in names:
            fd = os.open(os.path.join(folder, name), os.O_RDONLY)
            try:
                os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
            finally:
                os.close(fd)


def main():
    args = sys.argv[1:]
    cold = None
    if args[:1] == ["--evict"]:
        cold, args = args[1], args[2:]
    if len(args) < 2:
        sys.exit(__doc__)
    rounds, commands = int(args[0]), args[1:]
    times = {command: [] for command in commands}
    for command in commands:  # one run each to warm the caches
        subprocess.run(command, shell=True, stdout=subprocess.DEVNULL, check=True)
    for _ in range(rounds):
        for command in commands:
            if cold:
                evict(cold)
            start = time.perf_counter()
            subprocess.run(command, shell=True, stdout=subprocess.DEVNULL, check=True)
            times[command].append(time.perf_counter() - start)
    base = statistics.median(times[commands[0]])
    for command in commands:
        median = statistics.median(times[command])
        print(f"{median:8.3f} s  {median / base:5.2f}x  {command}")


if __name__ == "__main__":
    main()
