/*
 * Starts a child process from an Invocation and collects its two outputs and exit status; helpers
 * build such Invocations or adapt them. Run makes the pipes and forks, ExecChild turns the child
 * into the requested program, and the parent then moves data with poll until both outputs end, and
 * reaps the child. Setup errors in the child can only come back as exit statuses: 125 for the
 * /proc replacement, 126 for other checked steps, 127 for a failed exec. ProgramIn comes first,
 * then RunUnprivileged or UnderStrace changes its result, and Run takes it last.
 */
#include "support/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace digest::testing {
namespace {

// A tmpfs on /proc in a mount namespace of the child's own, empty or with
// self/fd/N leading to `fds_to`.
void ReplaceProc(const std::string& fds_to) {
  // Private, so that the mount stays in this namespace; in a chroot "/" may
  // be no mount point, and /proc's own mount is enough.
  if (unshare(CLONE_NEWNS) != 0 ||
      (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 &&
       mount(nullptr, "/proc", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ||
      mount("tmpfs", "/proc", "tmpfs", 0, nullptr) != 0) {
    // _exit, not exit: the forked child must not run the test program's exit handlers or flush its
    // copied stdio buffers.
    _exit(kNoMount);
  }
  if (fds_to.empty()) return;
  if (mkdir("/proc/self", 0755) != 0 || mkdir("/proc/self/fd", 0755) != 0) _exit(kNoMount);
  for (int fd = 0; fd < 256; ++fd) {
    if (symlink(fds_to.c_str(), ("/proc/self/fd/" + std::to_string(fd)).c_str()) != 0) {
      _exit(kNoMount);
    }
  }
}

// Runs in the forked child, and the order matters: redirections come before the explicit closes,
// privileged steps before the change of user, and the descriptor limit after the last open. Paths
// for the standard streams are opened before chdir, so relative ones resolve from the test's
// directory, while a relative executable resolves from the new one.
[[noreturn]] void ExecChild(const Invocation& inv, int in_pipe[2], int out_pipe[2], int err_pipe[2],
                            int broken_pipe) {
  if (!inv.stdout_path.empty()) {
    const int fd = open(inv.stdout_path.c_str(), O_WRONLY);
    if (fd < 0) _exit(126);
    dup2(fd, 1);
  } else if (inv.stdout_broken_pipe) {
    dup2(broken_pipe, 1);
  } else {
    dup2(out_pipe[1], 1);
  }
  dup2(err_pipe[1], 2);
  if (inv.close_stdin) {
    close(0);
  } else if (!inv.stdin_path.empty()) {
    const int fd = open(inv.stdin_path.c_str(), O_RDONLY);
    if (fd < 0) _exit(126);
    dup2(fd, 0);
  } else {
    dup2(in_pipe[0], 0);
  }
  if (inv.nonblocking_pipes) {
    fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
    fcntl(1, F_SETFL, fcntl(1, F_GETFL) | O_NONBLOCK);
  }
  // The copies made by dup2 stay. A writing end of the input pipe left here would keep standard
  // input from ever reaching its end.
  for (int* p : {in_pipe, out_pipe, err_pipe}) {
    close(p[0]);
    close(p[1]);
  }
  if (inv.close_stdout) close(1);
  if (inv.close_stderr) close(2);
  if (!inv.terminal.empty()) {
    // Only a session leader can take a controlling terminal, so the new session comes first.
    setsid();
    const int terminal = open(inv.terminal.c_str(), O_RDWR);
    if (terminal < 0 || ioctl(terminal, TIOCSCTTY, 0) != 0) _exit(126);
    for (const int fd : inv.on_terminal) dup2(terminal, fd);
    // A number up to 2 means that open reused a standard descriptor closed above, so it is kept.
    if (terminal > 2) close(terminal);
  }
  if (inv.without_proc || !inv.proc_fds_to.empty()) ReplaceProc(inv.proc_fds_to);
  // Run ignores SIGPIPE in the parent, and an ignored signal stays ignored through fork and exec,
  // so the default has to be restored here.
  signal(SIGPIPE, inv.ignore_sigpipe ? SIG_IGN : SIG_DFL);
  if (!inv.working_directory.empty() && chdir(inv.working_directory.c_str()) != 0) _exit(126);
  for (const auto& [name, value] : inv.environment) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  // The group goes first: once the uid is dropped, the process may no longer change its gid.
  if (inv.user_id && (setgid(*inv.user_id) != 0 || setuid(*inv.user_id) != 0)) _exit(126);
  if (inv.address_space_limit) {
    const rlimit limit{*inv.address_space_limit, *inv.address_space_limit};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
  }
  if (inv.stack_limit) {
    const rlimit limit{*inv.stack_limit, *inv.stack_limit};
    if (setrlimit(RLIMIT_STACK, &limit) != 0) _exit(126);
  }
  if (inv.open_files_limit) {
    // Only the standard streams stay open for the program.
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    // The limit bounds descriptor numbers, not just their count: with 4, the program can open only
    // descriptor 3 beside the standard streams.
    const rlimit limit{*inv.open_files_limit, *inv.open_files_limit};
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(126);
  }
  std::vector<char*> argv;
  for (const std::string& a : inv.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(inv.executable.c_str(), argv.data());
  _exit(127);
}

}  // namespace

// When the pipes cannot be made, the test fails and the outcome keeps its status of -1.
Outcome Run(const Invocation& inv) {
  // A child that exits without reading its input must not kill the test.
  signal(SIGPIPE, SIG_IGN);
  Outcome outcome;
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0 ||
      pipe2(err_pipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe failed";
    return outcome;
  }
  // A pipe whose reading end is closed before the child starts.
  int broken[2] = {-1, -1};
  if (inv.stdout_broken_pipe && pipe2(broken, O_CLOEXEC) == 0) close(broken[0]);
  const pid_t pid = fork();
  if (pid == 0) ExecChild(inv, in_pipe, out_pipe, err_pipe, broken[1]);
  if (broken[1] >= 0) close(broken[1]);
  // The parent must give up its copies of the child's ends: while it held a writing end itself,
  // the outputs would never reach their end and the loop below would not finish.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);

  // Feed the input and drain both outputs together so no pipe fills up.
  std::size_t fed = 0;
  int to_child = in_pipe[1];
  if (inv.input.empty()) {
    close(to_child);
    to_child = -1;
  } else {
    // POLLOUT promises only some room, so a blocking write of a large input could stall while the
    // child waits for its output to be drained.
    fcntl(to_child, F_SETFL, O_NONBLOCK);
  }
  int outputs[2] = {out_pipe[0], err_pipe[0]};
  std::string* sinks[2] = {&outcome.out, &outcome.err};
  const auto write_from =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(inv.input_delay_ms);
  // Ends when both outputs are closed, even if input is left over.
  while (outputs[0] >= 0 || outputs[1] >= 0) {
    pollfd fds[3];
    nfds_t count = 0;
    for (int i = 0; i < 2; ++i) fds[count++] = {outputs[i], POLLIN, 0};
    // Until the input is due, the child's reads of it wait.
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
        write_from - std::chrono::steady_clock::now());
    const bool due = wait.count() <= 0;
    // poll skips negative descriptors, so the slots stay fixed: 0 and 1 for the outputs, 2 for the
    // input.
    fds[count++] = {due ? to_child : -1, POLLOUT, 0};
    // The cast drops the fraction, hence the extra millisecond: with 149.6 ms left, poll waits
    // 150. Otherwise the two minutes limit each silence, not the whole run.
    const int timeout = due || to_child < 0 ? 120000 : static_cast<int>(wait.count()) + 1;
    const int ready = poll(fds, count, timeout);
    if (ready == 0 && !due) continue;
    if (ready <= 0) {
      ADD_FAILURE() << "child produced no output for two minutes; killing it";
      kill(pid, SIGKILL);
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // Any event counts, not just POLLIN: a hang-up is reported as POLLHUP, and the read then
      // returns 0 and closes this end.
      if (outputs[i] < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t got = read(outputs[i], buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(outputs[i]);
        outputs[i] = -1;
      }
    }
    if (to_child >= 0 && fds[2].revents != 0) {
      const ssize_t put = write(to_child, inv.input.data() + fed, inv.input.size() - fed);
      if (put > 0) fed += static_cast<std::size_t>(put);
      // A child that closed its input early gives EPIPE here; the rest counts as fed, so the pipe
      // is closed and no longer polled.
      if (put < 0 && errno != EAGAIN && errno != EINTR) fed = inv.input.size();
      if (fed == inv.input.size()) {
        close(to_child);
        to_child = -1;
      }
    }
  }
  // Must precede waitpid: a child still reading its input would otherwise never see the end and
  // never exit.
  if (to_child >= 0) close(to_child);
  for (int fd : outputs) {
    if (fd >= 0) close(fd);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by SIGKILL (9) gives 137, one ended by SIGPIPE (13) gives 141.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

bool ProgramEmulated() {
  static const bool emulated = [] {
    // The program, waiting for its input, is looked at once it is running:
    // exec has closed `started` by then.
    int started[2], input[2];
    if (pipe2(started, O_CLOEXEC) != 0 || pipe2(input, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe failed";
      return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
      ADD_FAILURE() << "fork failed";
      for (const int fd : {started[0], started[1], input[0], input[1]}) close(fd);
      return false;
    }
    if (pid == 0) {
      dup2(input[0], 0);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      // Blocks reading standard input while the parent holds the pipe's writing end, which keeps
      // the process there to be looked at.
      execl(DIGEST_EXECUTABLE, "digest", "md5sum", nullptr);
      _exit(127);
    }
    close(started[1]);
    close(input[0]);
    char byte;
    // Nothing is ever written to `started`; the read returns 0 once the child's writing end is
    // gone.
    while (read(started[0], &byte, 1) < 0 && errno == EINTR) {
    }
    char exe[PATH_MAX + 1];
    const ssize_t length =
        readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), exe, PATH_MAX);
    close(input[1]);
    close(started[0]);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    char* built = realpath(DIGEST_EXECUTABLE, nullptr);
    // The kernel's link is already resolved, so the built path is resolved too before comparing. A
    // link that could not be read counts as emulated.
    const bool same = length > 0 && built != nullptr && std::string(exe, length) == built;
    std::free(built);
    return !same;
  }();
  return emulated;
}

Invocation ProgramIn(const TempDir& dir, std::vector<std::string> argv, std::string input) {
  Invocation inv;
  if (!argv.empty() && argv[0] != "digest") {
    inv.executable = dir / argv[0];
    // A name already placed in `dir` is reused by later calls.
    if (access(inv.executable.c_str(), X_OK) != 0) PlaceExecutable(inv.executable);
  }
  inv.argv = std::move(argv);
  inv.input = std::move(input);
  inv.working_directory = dir.path();
  return inv;
}

bool RunUnprivileged(Invocation& inv, const TempDir& dir, std::string& why) {
  if (geteuid() != 0) return true;
  constexpr unsigned kNobody = 65534;
  if (inv.executable == DIGEST_EXECUTABLE) {
    // Made once for the test program, and removed with it.
    static const TempDir reachable;
    static const std::string copy = [] {
      const std::string path = reachable / "digest";
      PlaceExecutable(path);
      return path;
    }();
    inv.executable = copy;
  }
  // Asked of the user itself: root's own access() would allow anything.
  const pid_t pid = fork();
  // A process that gives up root cannot take it back, so a throwaway child does the asking. X_OK
  // on a directory means permission to pass through it.
  if (pid == 0) {
    const bool ok = setgid(kNobody) == 0 && setuid(kNobody) == 0 &&
                    access(inv.executable.c_str(), X_OK) == 0 &&
                    access(dir.path().c_str(), X_OK) == 0;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    why = "user " + std::to_string(kNobody) + " cannot reach " + inv.executable + " or " +
          dir.path() + " (a temporary directory in a directory of mode 0700?)";
    return false;
  }
  inv.user_id = kNobody;
  return true;
}

Outcome RunIn(const TempDir& dir, std::vector<std::string> argv, std::string input) {
  return Run(ProgramIn(dir, std::move(argv), std::move(input)));
}

// `program.argv` must not be empty: its argv[0] is dropped and the executable's path takes its
// place. Options {"-o", "log"} and argv {"digest", "md5sum"} give strace -qq -o log -- EXECUTABLE
// md5sum. The input, directory and other settings carry over, and so apply to strace as well.
Invocation UnderStrace(Invocation program, const std::vector<std::string>& options) {
  Invocation traced = program;
  traced.executable = kStrace;
  traced.argv = {"strace", "-qq"};
  traced.argv.insert(traced.argv.end(), options.begin(), options.end());
  traced.argv.push_back("--");
  traced.argv.push_back(program.executable);
  traced.argv.insert(traced.argv.end(), program.argv.begin() + 1, program.argv.end());
  return traced;
}

int OpenFifoForWriting(const std::string& path, int seconds) {
  // A non-blocking open fails with ENXIO until a reader is there; a blocking
  // one would wait forever if the program never opened the pipe.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      // Only the open had to be non-blocking; the caller's writes should wait for room.
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return fd;
    }
    if (errno != ENXIO && errno != EINTR) {
      ADD_FAILURE() << "cannot open " << path << " for writing: errno " << errno;
      return -1;
    }
    // Checked after a failed attempt, so the pipe is tried at least once even with `seconds` at 0.
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "no reader opened " << path << " within " << seconds << " s";
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace digest::testing
