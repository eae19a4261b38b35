#!/usr/bin/env python3
"""Times a TAB in bash, zsh and fish: from the key to the completed line.

In directories of 20,000 and 100,000 empty files (f000000.txt, ...), each
shell set up as the README says for the install at PREFIX types
`md5sum DIR/f019999` (one name completes), `md5sum DIR/f01` (10,000
candidates: bash rings the bell, zsh asks before listing, fish shows its
pager), `md5sum DIR/f0` and `md5sum DIR/` (every name of the directory)
and, in the directory itself, `md5sum ` (the empty word), then TAB;
beside it `ls` in the same shell, with that shell's own completion. Each
round starts a new shell, which completes the command once first (zsh
loads its `ls` completion then), so that the TAB timed is as any later
one. The install's places are read from the build tree's
install-paths.txt, as the install rules write them. Prints Markdown.
With --wrappers, times instead a TAB after `env ls `, `sudo ls ` and
`nice -n 5 ls ` (one name completes), set up as the README says and with
the shell's own set-up alone (bash-completion in bash), where this
program's completion should cost nothing.
Usage: bench/tab_time.py --prefix PREFIX --build BUILD_DIR [--rounds N] [--sizes N,N]
        [--shells bash,zsh,fish] [--wrappers]
"""
import argparse
import os
import pty
import select
import shutil
import signal
import statistics
import sys
import tempfile
import time

BASH_COMPLETION = "/usr/share/bash-completion/bash_completion"


def install_paths(build):
    """The install's places, by key, relative to its prefix."""
    with open(os.path.join(build, "install-paths.txt")) as f:
        return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)


def start_up_lines(shell, prefix, paths):
    """The README's lines for `shell`, with a plain prompt."""
    tools = f"{prefix}/{paths['tool_dir']}"
    if shell == "bash":
        return (f"PS1='> '\nsource {BASH_COMPLETION}\nexport PATH={tools}:$PATH\n"
                f"source {prefix}/{paths['bash_setup']}\n")
    if shell == "zsh":
        return (f"PS1='> '\nexport PATH={tools}:$PATH\n"
                f"fpath=({prefix}/{paths['zsh_completion_dir']} $fpath)\n"
                "autoload -U compinit && compinit -u\nbindkey '^I' complete-word\n")
    # No autosuggestion: it would show the rest of the name before any TAB.
    return ("function fish_prompt; echo -n '> '; end\nset -g fish_greeting\n"
            "set -g fish_autosuggestion_enabled 0\n"
            f"set -gx PATH {tools} $PATH\n"
            f"set fish_complete_path $fish_complete_path[1] {prefix}/{paths['fish_completion_dir']}"
            " $fish_complete_path[2..-1]\n")


def shell_alone_lines(shell):
    """A plain prompt, and bash-completion in bash: the shell without us."""
    if shell == "bash":
        return f"PS1='> '\nsource {BASH_COMPLETION}\n"
    if shell == "zsh":
        return "PS1='> '\nautoload -U compinit && compinit -u\nbindkey '^I' complete-word\n"
    return ("function fish_prompt; echo -n '> '; end\nset -g fish_greeting\n"
            "set -g fish_autosuggestion_enabled 0\n")


def wrappers(args, shells, prefix, paths):
    """TAB after a wrapper, with this program set up and without."""
    print("| shell | typed | set up (ms) | shell alone (ms) | set up / alone |")
    print("|---|---|---:|---:|---:|")
    with tempfile.TemporaryDirectory() as scratch:
        home, work = f"{scratch}/home", f"{scratch}/work"
        os.makedirs(f"{home}/.config/fish")
        os.makedirs(work)
        open(f"{work}/alpha.txt", "w").close()
        rcs = {"bash": ".bashrc", "zsh": ".zshrc", "fish": ".config/fish/config.fish"}
        for shell in shells:
            for line in ("env ls a", "sudo ls a", "nice -n 5 ls a"):
                medians = []
                for lines in (start_up_lines(shell, prefix, paths), shell_alone_lines(shell)):
                    with open(f"{home}/{rcs[shell]}", "w") as f:
                        f.write(lines)
                    times = [one_tab(shell, home, work, line, b"lpha.txt")
                             for _ in range(args.rounds)]
                    medians.append(statistics.median(times) * 1000)
                print(f"| {shell} | `{line}` | {medians[0]:.1f} | {medians[1]:.1f} | "
                      f"{medians[0] / medians[1]:.2f} |", flush=True)


def read_until(fd, marker, seconds=60):
    seen = b""
    deadline = time.monotonic() + seconds
    while marker not in seen:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise RuntimeError(f"no {marker!r} within {seconds} s: {seen[-200:]!r}")
        seen += os.read(fd, 65536)


def drain(fd, quiet=0.3):
    while select.select([fd], [], [], quiet)[0]:
        if not os.read(fd, 65536):
            return


def one_tab(shell, home, work, line, marker):
    """Seconds from TAB to `marker` on the screen, in a new shell."""
    env = dict(os.environ, HOME=home, ZDOTDIR=home, XDG_CONFIG_HOME=f"{home}/.config",
               INPUTRC="/dev/null", TERM="xterm" if shell == "fish" else "dumb")
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(work)
        os.execvpe(shell, [shell, "-i"], env)
    try:
        read_until(fd, b"> ")
        drain(fd)
        os.write(fd, line.split()[0].encode() + b" ./\t\x15")  # then Ctrl-U
        drain(fd)
        os.write(fd, line.encode())
        drain(fd)
        start = time.perf_counter()
        os.write(fd, b"\t")
        read_until(fd, marker)
        return time.perf_counter() - start
    finally:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        os.close(fd)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--shells", default="bash,zsh,fish")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--sizes", default="20000,100000")
    parser.add_argument("--wrappers", action="store_true")
    args = parser.parse_args()
    prefix = os.path.abspath(args.prefix)
    paths = install_paths(args.build)
    shells = [s for s in args.shells.split(",") if shutil.which(s)]
    if args.wrappers:
        return wrappers(args, shells, prefix, paths)
    many = {"bash": b"\x07", "zsh": b"possibilities", "fish": b"more rows"}
    # Where every name shares the "f0" not yet typed, zsh inserts that first.
    shared = dict(many, zsh=b"f0")
    with tempfile.TemporaryDirectory() as scratch:
        home, work = f"{scratch}/home", f"{scratch}/work"
        os.makedirs(f"{home}/.config/fish")
        sizes = [int(n) for n in args.sizes.split(",")]
        for size in sizes:
            os.makedirs(f"{work}/d{size}")
            for i in range(size):
                open(f"{work}/d{size}/f{i:06d}.txt", "w").close()
        print("| shell | files | TAB on | ours (ms) | `ls` (ms) | ours / `ls` |")
        print("|---|---:|---|---:|---:|---:|")
        for shell in shells:
            rc = {"bash": ".bashrc", "zsh": ".zshrc", "fish": ".config/fish/config.fish"}[shell]
            with open(f"{home}/{rc}", "w") as f:
                f.write(start_up_lines(shell, prefix, paths))
            for size in sizes:
                for word, marker, what, where in (
                        (f"d{size}/f019999", b".txt", "one name", work),
                        (f"d{size}/f01", many[shell], "10,000 names", work),
                        (f"d{size}/f0", many[shell], "every name", work),
                        (f"d{size}/", shared[shell], "every name in DIR/", work),
                        ("", shared[shell], "the empty word", f"{work}/d{size}")):
                    medians = []
                    for command in ("md5sum", "ls"):
                        times = [one_tab(shell, home, where, f"{command} {word}", marker)
                                 for _ in range(args.rounds)]
                        medians.append(statistics.median(times) * 1000)
                    print(f"| {shell} | {size} | {what} | {medians[0]:.1f} | {medians[1]:.1f} "
                          f"| {medians[0] / medians[1]:.2f} |", flush=True)


if __name__ == "__main__":
    sys.exit(main())
