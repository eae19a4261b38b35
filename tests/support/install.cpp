/*
 * Runs the build tree's install and searches install-paths.txt and README.md line by line for what
 * tests need. A lookup that finds nothing records a non-fatal failure and returns an empty string,
 * so the caller carries on.
 */
#include "support/install.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/temp_dir.h"

namespace digest::testing {

Outcome CmakeInstall(const std::string& prefix, const std::string& destdir) {
  Invocation install;
  install.executable = DIGEST_CMAKE_COMMAND;
  install.argv = {"cmake", "--install", DIGEST_BINARY_DIR, "--prefix", prefix};
  if (!destdir.empty()) install.environment = {{"DESTDIR", destdir}};
  return Run(install);
}

std::string InstallPath(const std::string& key) {
  std::istringstream paths(ReadFile(DIGEST_BINARY_DIR "/install-paths.txt"));
  for (std::string line; std::getline(paths, line);) {
    // Matching the "=" too keeps a key from taking a longer key's line: for bin_dir, "bin_dir=bin"
    // gives "bin".
    if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
  }
  ADD_FAILURE() << "install-paths.txt names no " << key;
  return "";
}

std::string ReadmeLines(InteractiveShell::Kind kind, const std::string& prefix) {
  using Kind = InteractiveShell::Kind;
  const std::string file = kind == Kind::kBash  ? "In `~/.bashrc`"
                           : kind == Kind::kZsh ? "In `~/.zshrc`"
                                                : "In `~/.config/fish/config.fish`";
  std::istringstream readme(ReadFile(DIGEST_SOURCE_DIR "/README.md"));
  std::string lines;
  bool in_block = false, seen = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.starts_with(file)) {
      seen = true;
      continue;
    }
    if (!seen) continue;
    if (line.starts_with("    ")) {
      in_block = true;
      // Each search restarts at the line's beginning, so `prefix` must not itself contain
      // "/usr/local" (10 characters), or this would never end.
      for (std::size_t at; (at = line.find("/usr/local")) != std::string::npos;) {
        line.replace(at, 10, prefix);
      }
      lines += line.substr(4) + "\n";
    } else if (in_block && !line.empty()) {
      // Blank lines neither end the block nor are copied; text before the block is skipped.
      break;
    }
  }
  EXPECT_TRUE(in_block) << "no lines for " << InteractiveShell::Name(kind) << " in README.md";
  return lines;
}

}  // namespace digest::testing
