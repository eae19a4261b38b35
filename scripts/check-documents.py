#!/usr/bin/env python3
"""Checks the documents that an install for PREFIX wrote, found under ROOT (a
package's unpacked tree, or "" for an install in place): that the man page,
as man renders it, gives set-up lines that name PREFIX's own places, read
as the shells read them, and no other install's; that it names PREFIX's
README and the build's VERSION; that the bash set-up file names itself
and the completion it loads; and that each shell's completion names the
completion engine and the executable of this install. The places come from the build tree's
install-paths.txt. Prints what is wrong, and fails if anything is.
  scripts/check-documents.py ROOT PREFIX BUILD_DIR [VERSION]
"""
import gzip
import os
import shlex
import subprocess
import sys


def main():
    root, prefix, build = sys.argv[1:4]
    version = sys.argv[4] if len(sys.argv) > 4 else None
    places = {}
    for line in open(os.path.join(build, "install-paths.txt")):
        key, _, path = line.rstrip("\n").partition("=")
        places[key] = os.path.normpath(os.path.join(prefix, path))

    with open(root + places["man_page"], "rb") as f:
        source = gzip.decompress(f.read())
    page = subprocess.run(
        ["groff", "-man", "-t", "-rLL=400n", "-rHY=0", "-P-cbou", "-T", "utf8"], input=source,
        capture_output=True, check=True, env=dict(os.environ, LC_ALL="C")).stdout.decode()
    with open(root + places["bash_setup"]) as f:
        setup = f.read()

    wrong = []

    def words_of(text, start):
        """The words of the first line of `text` that begins with `start`, as
        a shell reads them."""
        for line in text.splitlines():
            line = line.strip()
            if line.startswith(start):
                return shlex.split(line)
        wrong.append(f"no line that begins with {start!r}")
        return None

    def expect(what, found, key):
        if found != places[key]:
            wrong.append(f"{what} names {found!r}, not {places[key]!r}")

    # The lines for PATH and MANPATH, where the tool names are not in bin/.
    if places["tool_dir"] != places["bin_dir"]:
        words = words_of(page, "export PATH=")
        if words:
            expect("PATH", words[1].removeprefix("PATH=").split(":")[0], "tool_dir")
            manpath = words[2].removeprefix("MANPATH=").split(":")
            expect("MANPATH", manpath[0], "tool_manpath")
            expect("MANPATH", manpath[1], "manpath")
        words = words_of(page, "set -gx PATH ")
        if words:
            expect("fish's PATH", words[3], "tool_dir")
        words = words_of(page, "set -gx MANPATH ")
        if words:
            expect("fish's MANPATH", words[3], "tool_manpath")
            expect("fish's MANPATH", words[4], "manpath")
    words = words_of(page, "source ")
    if words:
        expect("source", words[1], "bash_setup")
    words = words_of(page, "fpath=(")
    if words:
        expect("fpath", words[0].removeprefix("fpath=("), "zsh_completion_dir")
    words = words_of(page, "set fish_complete_path ")
    if words:
        expect("fish_complete_path", words[3], "fish_completion_dir")
    if places["doc_dir"] + "/README.md" not in page:
        wrong.append(f"the man page does not name {places['doc_dir']}/README.md")
    if version and f"digest {version}" not in page:
        wrong.append(f"the man page does not say digest {version}")
    if not prefix.startswith("/usr/local") and "/usr/local" in page + setup:
        wrong.append("the documents name /usr/local")

    words = words_of(setup, "#   source ")
    if words:
        expect("completion.bash's own line", words[2], "bash_setup")
    words = words_of(setup, "source ")
    if words:
        expect("completion.bash", words[1], "bash_completion")

    # Each adapter runs this install's engine and compares the command with
    # this install's executable.
    for adapter in (places["bash_completion"], places["zsh_completion_dir"] + "/_digest",
                    places["fish_completion_dir"] + "/digest.fish"):
        with open(root + adapter) as f:
            text = f.read()
        for key in ("engine", "executable"):
            if places[key] not in text:
                wrong.append(f"{adapter} does not name {places[key]}")

    for line in wrong:
        print(f"{root}{prefix}: {line}")
    sys.exit(1 if wrong else 0)


if __name__ == "__main__":
    main()
