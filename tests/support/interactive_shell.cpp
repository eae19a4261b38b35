#include "support/interactive_shell.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace digest::testing {
namespace {

constexpr char kPrompt[] = "READY> ";
constexpr char kContinuation[] = "MORE> ";
// Around the command line that the shell shows after running it.
constexpr char kRanStart = '\x02';
constexpr char kRanEnd = '\x03';

// What the harness knows of each shell: its name (also its command), its
// start-up file under the home directory, and the start-up lines of the
// harness: a prompt to wait for, a continuation prompt that tells an open
// quote, and the command line shown after each command.
struct Traits {
  const char* name;
  const char* start_up_file;
  const char* harness_lines;
  bool numbers_the_line_run;  // bash's history puts the entry's number first
};

const Traits& TraitsOf(InteractiveShell::Kind kind) {
  static const Traits kTraits[] = {
      {"bash", ".bashrc",
       "PS1='READY> '\nPS2='MORE> '\nHISTFILE=/dev/null\n"
       "PROMPT_COMMAND='printf \"\\002%s\\003\\n\" \"$(history 1)\"'\n",
       true},
      {"zsh", ".zshrc",
       "PS1='READY> '\nPS2='MORE> '\nbindkey -e\n"
       "preexec() { __harness_ran=$1 }\n"
       "precmd() { print -r -- $'\\002'\"${__harness_ran-}\"$'\\003'; "
       "__harness_ran= }\n",
       false},
      {"fish", ".config/fish/config.fish",
       "set -g fish_greeting\n"
       "function fish_prompt; echo -n 'READY> '; end\n"
       "function __harness_ran --on-event fish_postexec\n"
       "  printf '\\002%s\\003\\n' \"$argv\"\nend\n",
       false},
  };
  return kTraits[static_cast<int>(kind)];
}

// The shell's executable, found on PATH as a user's shell would be; empty
// when there is none.
std::string FindOnPath(const std::string& name) {
  const char* path = getenv("PATH");
  std::string directories = path != nullptr ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= directories.size();) {
    std::size_t end = directories.find(':', start);
    if (end == std::string::npos) end = directories.size();
    std::string directory = directories.substr(start, end - start);
    if (directory.empty()) directory = ".";
    const std::string candidate = directory + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

// Where the control sequence that begins with the ESC at `at` ends; npos
// where `text` stops first. CSI (ESC [ ... final), OSC and the other
// strings (ESC ] ... BEL or ESC \\), a charset choice (ESC ( B), and the
// two-byte ones (ESC =, ESC >).
std::size_t SequenceEnd(const std::string& text, std::size_t at) {
  constexpr std::size_t kOpen = std::string::npos;
  if (at + 1 >= text.size()) return kOpen;
  const char kind = text[at + 1];
  if (kind == '[') {
    for (std::size_t i = at + 2; i < text.size(); ++i) {
      if (text[i] >= 0x40 && text[i] <= 0x7e) return i + 1;
    }
    return kOpen;
  }
  if (kind == ']' || kind == 'P' || kind == '_' || kind == '^') {
    for (std::size_t i = at + 2; i < text.size(); ++i) {
      if (text[i] == '\a') return i + 1;
      if (text[i] == '\x1b') return i + 1 < text.size() ? i + 2 : kOpen;
    }
    return kOpen;
  }
  if (kind >= 0x20 && kind <= 0x2f) return at + 2 < text.size() ? at + 3 : kOpen;
  return at + 2;
}

}  // namespace

const char* InteractiveShell::Name(Kind kind) { return TraitsOf(kind).name; }

InteractiveShell::InteractiveShell(
    Kind kind, const std::string& home, const std::string& directory, const std::string& user_lines,
    const std::vector<std::pair<std::string, std::string>>& environment)
    : kind_(kind) {
  const Traits& traits = TraitsOf(kind);
  const std::string rc = home + "/" + traits.start_up_file;
  std::filesystem::create_directories(std::filesystem::path(rc).parent_path());
  std::ofstream(rc) << traits.harness_lines << user_lines;
  const std::string shell = FindOnPath(traits.name);
  if (shell.empty()) {
    ADD_FAILURE() << "no " << traits.name << " on PATH (Debian package " << traits.name << ")";
    return;
  }
  pid_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
  if (pid_ == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    // No escape sequences to read past, no user's own key bindings, and the
    // shells' own files kept in the home directory given.
    setenv("TERM", "dumb", 1);
    setenv("INPUTRC", "/dev/null", 1);
    setenv("HOME", home.c_str(), 1);
    setenv("ZDOTDIR", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    execl(shell.c_str(), Name(kind), "-i", nullptr);
    _exit(127);
  }
  if (pid_ < 0) {
    ADD_FAILURE() << "forkpty failed: errno " << errno;
    return;
  }
  EXPECT_TRUE(ReadUntil(kPrompt, 0, 20)) << Name(kind) << " showed no prompt:\n" << shown_;
}

InteractiveShell::~InteractiveShell() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (terminal_ >= 0) close(terminal_);
}

bool InteractiveShell::ReadUntil(const std::string& marker, std::size_t from, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    if (shown_.find(marker, from) != std::string::npos) return true;
    if (shown_.find(kContinuation, from) != std::string::npos) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || terminal_ < 0) return false;
    pollfd request{terminal_, POLLIN, 0};
    if (poll(&request, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(terminal_, buffer, sizeof buffer);
    if (got == 0 || (got < 0 && errno != EINTR)) return false;  // the shell is gone
    pending_.append(buffer, static_cast<std::size_t>(got));
    Take();
  }
}

void InteractiveShell::Take() {
  std::size_t i = 0;
  while (i < pending_.size()) {
    if (pending_[i] == '\x1b') {
      const std::size_t end = SequenceEnd(pending_, i);
      if (end == std::string::npos) break;  // the rest comes with the next read
      i = end;
      continue;
    }
    if (pending_[i] != '\r') shown_ += pending_[i];
    ++i;
  }
  pending_.erase(0, i);
}

InteractiveShell::Typed InteractiveShell::Type(const std::string& keys, int seconds) {
  Typed typed;
  const std::size_t from = shown_.size();
  const std::string line = keys + "\r";
  if (terminal_ < 0 ||
      write(terminal_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    ADD_FAILURE() << "cannot type at the terminal";
    return typed;
  }
  // The command line shown after the command ran, then the next prompt.
  const bool ran = ReadUntil(std::string(1, kRanEnd), from, seconds);
  const std::size_t end = shown_.find(kRanEnd, from);
  if (!ran || !ReadUntil(kPrompt, end, seconds)) {
    ADD_FAILURE() << "the shell was not ready again after typing " << keys << ":\n"
                  << shown_.substr(from);
    if (write(terminal_, "\x03", 1) != 1) ADD_FAILURE() << "cannot send Ctrl-C";
    ReadUntil(kPrompt, shown_.size(), 5);
    typed.shown = shown_.substr(from);
    return typed;
  }
  const std::size_t start = shown_.rfind(kRanStart, end);
  typed.ran = shown_.substr(start + 1, end - start - 1);
  // bash and fish keep the blank after a completed word.
  if (TraitsOf(kind_).numbers_the_line_run) {
    typed.ran.erase(0, typed.ran.find_first_not_of(" 0123456789"));
  }
  typed.ran.erase(typed.ran.find_last_not_of(' ') + 1);
  typed.shown = shown_.substr(from, start - from);
  return typed;
}

std::string InteractiveShell::TypeWithoutRunning(const std::string& keys, int seconds) {
  const Typed typed = Type(keys + "\x15true", seconds);
  EXPECT_EQ(typed.ran, "true") << "typed " << keys << ":\n" << typed.shown;
  return typed.shown;
}

}  // namespace digest::testing
