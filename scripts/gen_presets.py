#!/usr/bin/env python3
"""Writes cmake/presets/architectures.json, the presets of each architecture
of cmake/architectures.txt when built by a cross compiler: cross-ARCH
(configure, build, test and workflow: its lane) and package-ARCH (configure
and build), each inheriting all else from cmake/presets/base.json. (The machine's
own architecture is built by the presets release and package instead.)
  scripts/gen_presets.py           # writes the file
  scripts/gen_presets.py --check   # fails when the file is not what it writes
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "cmake", "architectures.txt")
OUTPUT = os.path.join(ROOT, "cmake", "presets", "architectures.json")


def architectures():
    rows = []
    header = None
    for line in open(TABLE):
        if line.startswith("#debian"):
            header = line[1:].split()
        elif line.strip() and not line.startswith("#"):
            rows.append(dict(zip(header, line.split())))
    return rows


def presets():
    configure, build, test, workflow = [], [], [], []
    for row in architectures():
        arch = row["debian"]
        lane, package = f"cross-{arch}", f"package-{arch}"
        configure.append({
            "name": lane,
            "displayName": f"The tests for {arch} under qemu-user, but those typed in a shell "
                           f"(scripts/test-cross.sh {arch})",
            "inherits": "cross",
            "binaryDir": f"${{sourceDir}}/build/cross/{arch}/build",
            "cacheVariables": {"DIGEST_ARCH": arch},
        })
        configure.append({
            "name": package,
            "displayName": f"The Debian package's build for {arch} (scripts/package.sh {arch})",
            "inherits": "package-cross",
            "binaryDir": f"${{sourceDir}}/build/package/{arch}",
            "cacheVariables": {"DIGEST_ARCH": arch},
        })
        build += [{"name": lane, "configurePreset": lane},
                  {"name": package, "configurePreset": package}]
        # The 32-bit lanes run the tests of files past 2 and 4 GiB too; no
        # emulated lane types in the shells (tests/CMakeLists.txt).
        excluded = "package|terminal" if row["bits"] == "32" else "slow|package|terminal"
        preset = {"name": lane, "inherits": "tests", "configurePreset": lane,
                  "filter": {"exclude": {"label": excluded}}}
        if row["libraries"] == "cross":
            # The programs that the tests start find their libraries there.
            preset["environment"] = {"QEMU_LD_PREFIX": f"/usr/{row['triplet']}"}
        test.append(preset)
        workflow.append({"name": lane, "steps": [
            {"type": "configure", "name": lane},
            {"type": "build", "name": lane},
            {"type": "test", "name": lane},
        ]})
    return {
        "version": 6,
        "include": ["base.json"],
        "vendor": {"digest": {"generated": "by scripts/gen_presets.py from "
                                           "cmake/architectures.txt: edit those"}},
        "configurePresets": configure,
        "buildPresets": build,
        "testPresets": test,
        "workflowPresets": workflow,
    }


def main():
    text = json.dumps(presets(), indent=2) + "\n"
    if sys.argv[1:] == ["--check"]:
        current = open(OUTPUT).read() if os.path.exists(OUTPUT) else ""
        if current != text:
            sys.exit("cmake/presets/architectures.json is not what scripts/gen_presets.py "
                     "writes from cmake/architectures.txt: run scripts/gen_presets.py")
        return
    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    with open(OUTPUT, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
