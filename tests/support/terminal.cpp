/*
 * Drives a bash on a pseudo-terminal and collects what it displays. The constructor forks the
 * shell and waits for its first prompt; Type then sends one line and waits for the next prompt.
 * Both rely on ReadUntil, which appends to the one growing transcript, shown_, and searches it
 * from a given offset so that earlier prompts do not count.
 */
#include "support/terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>

namespace digest::testing {

InteractiveBash::InteractiveBash(const std::string& rcfile, const std::string& directory) {
  pid_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
  if (pid_ == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    // No escape sequences to read past, and no user's own key bindings.
    setenv("TERM", "dumb", 1);
    setenv("INPUTRC", "/dev/null", 1);
    execl("/bin/bash", "bash", "--rcfile", rcfile.c_str(), "-i", nullptr);
    _exit(127);
  }
  if (pid_ < 0) {
    ADD_FAILURE() << "forkpty failed: errno " << errno;
    return;
  }
  EXPECT_TRUE(ReadUntil(kPrompt, 0, 20)) << "bash showed no prompt:\n" << shown_;
}

InteractiveBash::~InteractiveBash() {
  if (pid_ > 0) {
    // The kill comes first, as an interactive shell would otherwise keep waitpid blocked.
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (terminal_ >= 0) close(terminal_);
}

bool InteractiveBash::ReadUntil(const std::string& marker, std::size_t from, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    if (shown_.find(marker, from) != std::string::npos) return true;
    if (shown_.find(kContinuation, from) != std::string::npos) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd request{terminal_, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the top, where the deadline decides.
    if (poll(&request, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(terminal_, buffer, sizeof buffer);
    if (got == 0 || (got < 0 && errno != EINTR)) return false;  // the shell is gone
    for (ssize_t i = 0; i < got; ++i) {
      if (buffer[i] != '\r') shown_ += buffer[i];
    }
  }
}

std::string InteractiveBash::Type(const std::string& keys, int seconds) {
  // Marks the end of the transcript before typing: the prompt already shown lies before it and
  // cannot be taken for the one that ends this command.
  const std::size_t from = shown_.size();
  const std::string line = keys + "\n";
  if (write(terminal_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    ADD_FAILURE() << "cannot type at the terminal";
    return "";
  }
  // The typed line is echoed first; the prompt after it ends the command.
  if (!ReadUntil(kPrompt, from + 1, seconds)) {
    ADD_FAILURE() << "no prompt after typing " << keys << ":\n" << shown_.substr(from);
    if (write(terminal_, "\x03", 1) != 1) ADD_FAILURE() << "cannot send Ctrl-C";
    // Waits for the prompt that follows Ctrl-C, so that the next Type starts on a fresh line.
    ReadUntil(kPrompt, shown_.size(), 5);
  }
  return shown_.substr(from);
}

}  // namespace digest::testing
