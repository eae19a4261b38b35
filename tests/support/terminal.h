// An interactive bash on a pseudo-terminal, typed at as a user types: for
// what readline and completion do in a user's real shell.
#pragma once

#include <sys/types.h>

#include <string>

namespace digest::testing {

class InteractiveBash {
 public:
  // Starts `bash --rcfile RCFILE -i` in `directory`. The rc file must set
  // PS1 to kPrompt and PS2 to kContinuation.
  InteractiveBash(const std::string& rcfile, const std::string& directory);
  ~InteractiveBash();
  InteractiveBash(const InteractiveBash&) = delete;
  InteractiveBash& operator=(const InteractiveBash&) = delete;

  static constexpr char kPrompt[] = "READY> ";
  static constexpr char kContinuation[] = "MORE> ";

  // Types `keys` (TAB included), then Enter, and returns everything the
  // terminal showed until the next prompt, with "\r" removed. Fails the test,
  // instead of hanging, when no prompt comes within `seconds`; a line left
  // open (an unclosed quote) is abandoned with Ctrl-C and fails too.
  std::string Type(const std::string& keys, int seconds = 20);

 private:
  // Reads until `marker` has appeared after `from`, or a continuation prompt
  // does; false at the deadline.
  bool ReadUntil(const std::string& marker, std::size_t from, int seconds);

  int terminal_ = -1;
  pid_t pid_ = -1;
  std::string shown_;
};

}  // namespace digest::testing
