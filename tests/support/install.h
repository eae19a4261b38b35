// Installs of the build tree under test, and where an install puts what.
#pragma once

#include <string>

#include "support/process.h"

namespace digest::testing {

// `cmake --install` of the build tree into `prefix`, under `destdir` if not
// empty.
Outcome CmakeInstall(const std::string& prefix, const std::string& destdir = "");

// Where an install puts the place named `key` (tool_dir, bin_dir, man_page,
// bash_setup...), relative to the prefix: from the build tree's
// install-paths.txt. Fails the test when it names none.
std::string InstallPath(const std::string& key);

}  // namespace digest::testing
