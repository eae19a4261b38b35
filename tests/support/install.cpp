/*
 * Runs the build tree's own install step as a child process and looks up its `key=value` list of
 * places, both through DIGEST_BINARY_DIR.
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
    // Matching the "=" too keeps a key from matching a longer one; "bin_dir=bin" yields substr(8),
    // "bin".
    if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
  }
  // Not fatal: the caller carries on with "".
  ADD_FAILURE() << "install-paths.txt names no " << key;
  return "";
}

}  // namespace digest::testing
