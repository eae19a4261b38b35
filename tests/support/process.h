// Running the built executable as a child process and capturing what it does.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace digest::testing {

struct Invocation {
  std::string executable = DIGEST_EXECUTABLE;
  std::vector<std::string> argv;    // argv[0] included, exactly as given
  std::string input;                // written to a pipe on standard input
  std::string stdin_path;           // if set: standard input opened from here
  bool close_stdin = false;         // start with descriptor 0 closed
  bool close_stdout = false;        // start with descriptor 1 closed
  bool close_stderr = false;        // start with descriptor 2 closed
  std::string stdout_path;          // if set: standard output written there
  bool stdout_broken_pipe = false;  // standard output: a pipe nobody reads
  std::string working_directory;    // if set: chdir there first
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  std::optional<unsigned> user_id;  // if set: drop to this uid and gid
  bool ignore_sigpipe = false;      // start with SIGPIPE ignored
  bool nonblocking_pipes = false;   // standard input and output O_NONBLOCK
};

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;  // the exit status, or 128 + signal number
};

Outcome Run(const Invocation& invocation);

// Runs `executable` with `args` (argv[0] is the executable's path) and `input`.
Outcome Run(const std::string& executable, std::vector<std::string> args,
            const std::string& input = "");

}  // namespace digest::testing
