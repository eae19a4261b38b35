// The current working directory as an absolute path.
#pragma once

#include <optional>
#include <string>

namespace digest {

// $PWD when it is absolute and names the same file as "." (so a directory
// reached through a symbolic link keeps the name the user sees); otherwise
// the path the kernel reports. nullopt when neither can be had.
std::optional<std::string> WorkingDirectory();

// Makes `path` the working directory; false where it cannot be.
bool ChangeDirectory(const std::string& path);

}  // namespace digest
