#!/usr/bin/env python3
"""Runs shell commands in alternation and prints each one's median time and
its ratio to the first command's: for before/after comparisons on a noisy
machine, where runs of one command after another drift apart.

    bench/alternate.py ROUNDS COMMAND [COMMAND...]
    bench/alternate.py 7 "old/digest md5sum big" "new/digest md5sum big"
"""
import statistics
import subprocess
import sys
import time


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    rounds, commands = int(sys.argv[1]), sys.argv[2:]
    times = {command: [] for command in commands}
    for command in commands:  # one run each to warm the caches
        subprocess.run(command, shell=True, stdout=subprocess.DEVNULL, check=True)
    for _ in range(rounds):
        for command in commands:
            start = time.perf_counter()
            subprocess.run(command, shell=True, stdout=subprocess.DEVNULL, check=True)
            times[command].append(time.perf_counter() - start)
    base = statistics.median(times[commands[0]])
    for command in commands:
        median = statistics.median(times[command])
        print(f"{median:8.3f} s  {median / base:5.2f}x  {command}")


if __name__ == "__main__":
    main()
