// Installs of the build tree under test, and where an install puts what.
#pragma once

#include <string>

#include "support/interactive_shell.h"
#include "support/process.h"

namespace digest::testing {

// `cmake --install` of the build tree into `prefix`, under `destdir` if not
// empty.
Outcome CmakeInstall(const std::string& prefix, const std::string& destdir = "");

// Where an install puts the place named `key` (tool_dir, bin_dir, man_page,
// bash_setup...), relative to the prefix: from the build tree's
// install-paths.txt. Fails the test when it names none.
std::string InstallPath(const std::string& key);

// bash-completion's own start-up file, which a user's ~/.bashrc loads.
inline constexpr char kBashCompletion[] = "/usr/share/bash-completion/bash_completion";

// The lines that the README gives for a shell's start-up file, in the block
// after the line that names that file, for an install into `prefix`
// instead of /usr/local.
std::string ReadmeLines(InteractiveShell::Kind kind, const std::string& prefix);

}  // namespace digest::testing
