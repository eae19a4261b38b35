#!/usr/bin/env python3
"""Checks that each lane runs the tests the README says it runs: every test
preset's label filter, and the labels of every test program, are as below.
A label added to a program, or one left out of a filter, would otherwise
drop tests from a lane unseen (the quick lane would lose the completion
typed in the shells, or the engine's own tests).
Usage: scripts/check-test-selection.py
"""
import glob
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Labels of the test programs (tests/CMakeLists.txt); every other program
# has none, so every lane runs it.
LABELS = {"adapters_test": {"terminal"}, "debian_package_test": {"package"},
          "installed_package_test": {"terminal"}, "slow_test": {"slow"}}

# The labels each lane leaves out (README: "Tests, fuzzers and benchmarks").
# The cross lanes leave out the shells typed under an emulator and the
# package (built and checked apart); the 32-bit ones run the slow tests too.
EXCLUDED = {"release": set(), "release-quick": {"slow", "package"}, "debian13": {"slow"},
            "sanitize": set(),
            "clang-libc++": {"slow", "package"}, "fuzz": set(),
            "cross-x86_64-baseline": {"slow", "package", "terminal"},
            "cross-amd64": {"slow", "package", "terminal"},
            "cross-arm64": {"slow", "package", "terminal"},
            "cross-armhf": {"package", "terminal"}, "cross-i386": {"package", "terminal"},
            "cross-ppc64el": {"slow", "package", "terminal"},
            "cross-s390x": {"slow", "package", "terminal"},
            "cross-riscv64": {"slow", "package", "terminal"}}


def main():
    problems = []
    text = open(os.path.join(ROOT, "tests", "CMakeLists.txt")).read()
    for name, labels in re.findall(r"digest_test\((\w+)(?:\s+LABELS\s+([\w\s]+?))?\s+SOURCES",
                                   text):
        found = set(labels.split())
        if found != LABELS.get(name, set()):
            problems.append(f"tests/CMakeLists.txt: {name} is labelled {sorted(found)}, not "
                            f"{sorted(LABELS.get(name, set()))}")
    presets = []
    for path in [os.path.join(ROOT, "CMakePresets.json")] + sorted(
            glob.glob(os.path.join(ROOT, "cmake", "presets", "*.json"))):
        presets += json.load(open(path)).get("testPresets", [])
    seen = set()
    for preset in presets:
        name = preset["name"]
        if preset.get("hidden"):
            continue
        seen.add(name)
        label = preset.get("filter", {}).get("exclude", {}).get("label", "")
        excluded = set(label.split("|")) - {""}
        if name not in EXCLUDED:
            problems.append(f"test preset {name}: not in scripts/check-test-selection.py")
        elif excluded != EXCLUDED[name]:
            problems.append(f"test preset {name} leaves out {sorted(excluded)}, not "
                            f"{sorted(EXCLUDED[name])}")
    for name in sorted(set(EXCLUDED) - seen):
        problems.append(f"test preset {name}: gone")
    for problem in problems:
        print(f"error: {problem}", file=sys.stderr)
    if problems:
        sys.exit(1)
    print(f"test selection: {len(seen)} presets checked", file=sys.stderr)


if __name__ == "__main__":
    main()
