// Running the built executable as a child process and capturing what it does.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace digest::testing {

struct Invocation {
  std::string executable = DIGEST_EXECUTABLE;
  std::vector<std::string> argv;    // argv[0] included, exactly as given
  std::string input;                // written to a pipe on standard input
  int input_delay_ms = 0;           // the input is written only this long after the start
  std::string stdin_path;           // if set: standard input opened from here
  bool close_stdin = false;         // start with descriptor 0 closed
  bool close_stdout = false;        // start with descriptor 1 closed
  bool close_stderr = false;        // start with descriptor 2 closed
  std::string stdout_path;          // if set: standard output written there
  bool stdout_broken_pipe = false;  // standard output: a pipe nobody reads
  std::string working_directory;    // if set: chdir there first
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  std::optional<unsigned> user_id;                   // if set: drop to this uid and gid
  bool ignore_sigpipe = false;                       // start with SIGPIPE ignored
  bool nonblocking_pipes = false;                    // standard input and output O_NONBLOCK
  std::optional<unsigned long> address_space_limit;  // RLIMIT_AS in bytes
  std::optional<unsigned long> stack_limit;          // RLIMIT_STACK in bytes
  std::optional<unsigned long> open_files_limit;     // RLIMIT_NOFILE
  // If set: a terminal's path, the controlling terminal of a new session
  // for the child, opened on each descriptor of `on_terminal` instead.
  std::string terminal;
  std::vector<int> on_terminal;
  // If set, the child sees a tmpfs on /proc, in a mount namespace of its
  // own: an empty one (no /proc), or with `proc_fds_to` set, one whose
  // self/fd/0 to self/fd/255 are symbolic links to that path. Root only: the
  // child exits with kNoMount where it cannot mount.
  bool without_proc = false;
  std::string proc_fds_to;
};

// The exit status of a child that could not have its /proc replaced.
inline constexpr int kNoMount = 125;

// AddressSanitizer reserves terabytes of address space, so limits on it
// cannot be tested in such a build.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// A cross build's tests run under qemu-user, whose own ways some tests
// would see instead of the program's; those skip, saying why.
// kTestsEmulated: the test programs run under qemu-user (in every cross
// lane, the x86_64-baseline one too), so the limits they set on a child are
// qemu's to ignore.
inline constexpr bool kTestsEmulated = DIGEST_TESTS_EMULATED;

// True when the built executable runs under an emulator: what the kernel
// runs for it is another program (qemu-user, through binfmt_misc). Found
// out once, by looking at it running; an i386 build runs natively on a
// kernel that runs i386 programs, and under qemu-i386 on one that does not.
bool ProgramEmulated();

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;  // the exit status, or 128 + signal number
};

Outcome Run(const Invocation& invocation);

// The built program, run from `dir` under the name argv[0] with `input` on
// its standard input. "digest" is the build's own executable; any other
// name, a path relative to `dir`, is first placed there as a hard link (or a
// copy), so that the program sees that name as its own.
Invocation ProgramIn(const TempDir& dir, std::vector<std::string> argv, std::string input = "");

// Where the tests run as root, makes `inv` run as the unprivileged user
// 65534 (root reads every file) from a copy of its executable that this
// user can reach, in a directory of its own, wherever the build tree lies
// (a checkout in a home of mode 0700, say). Returns false, with the reason
// in `why`, where that user cannot reach the copy or `dir`; the caller
// skips. As any other user, `inv` is left as it is.
bool RunUnprivileged(Invocation& inv, const TempDir& dir, std::string& why);

// Run(ProgramIn(...)).
Outcome RunIn(const TempDir& dir, std::vector<std::string> argv, std::string input = "");

inline constexpr char kStrace[] = "/usr/bin/strace";

// `program` run by strace with `options` (such as "-o", a log) before it.
Invocation UnderStrace(Invocation program, const std::vector<std::string>& options);

// Opens the named pipe at `path` for writing as soon as a reader has it open,
// in blocking mode. Fails the test, instead of hanging, when no reader comes
// within `seconds`; the result is then -1.
int OpenFifoForWriting(const std::string& path, int seconds = 10);

}  // namespace digest::testing
