// An interactive bash, zsh or fish on a pseudo-terminal, typed at as a user
// types: for what line editing and completion do in a user's real shell.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace digest::testing {

class InteractiveShell {
 public:
  enum class Kind { kBash, kZsh, kFish };

  // Starts `kind` in `directory` with HOME at `home`, whose start-up file
  // (~/.bashrc, ~/.zshrc or ~/.config/fish/config.fish) it writes: first the
  // prompt and a line after each command that shows the command line run,
  // then `user_lines`, the user's own. `environment` is added to the test's.
  InteractiveShell(Kind kind, const std::string& home, const std::string& directory,
                   const std::string& user_lines,
                   const std::vector<std::pair<std::string, std::string>>& environment = {});
  ~InteractiveShell();
  InteractiveShell(const InteractiveShell&) = delete;
  InteractiveShell& operator=(const InteractiveShell&) = delete;

  struct Typed {
    std::string shown;  // what the terminal showed, "\r" removed
    std::string ran;    // the command line as the shell ran it, completions in
  };

  // Types `keys` (TAB included), then Enter, and returns what the terminal
  // showed until the shell was ready again, and the line it ran. Fails the
  // test, instead of hanging, when the shell is not ready within `seconds`;
  // a line left open (an unclosed quote) is abandoned with Ctrl-C and fails
  // too.
  Typed Type(const std::string& keys, int seconds = 10);

  // Types `keys` (TAB included), then erases the line (Ctrl-U) and runs
  // "true" instead: what completion does with the line, without running it.
  std::string TypeWithoutRunning(const std::string& keys, int seconds = 10);

  static const char* Name(Kind kind);

 private:
  // Reads until `marker` has appeared after `from`; false at the deadline,
  // or where a continuation prompt comes first.
  bool ReadUntil(const std::string& marker, std::size_t from, int seconds);
  // Moves what was read into `shown_`, less "\r" and the terminal's control
  // sequences, which the shells write even to a dumb terminal (bracketed
  // paste; fish 4's OSC 133 marks, title, keyboard protocols); a sequence
  // not yet whole waits for the next read.
  void Take();

  Kind kind_;
  int terminal_ = -1;
  pid_t pid_ = -1;
  std::string shown_;
  std::string pending_;  // read, not yet taken
};

}  // namespace digest::testing
