// The path of the running executable.
#pragma once

#include <optional>
#include <string>

namespace digest {

// The target of /proc/self/exe, read whole whatever its length, without the
// " (deleted)" that Linux appends once the file has been removed. nullopt when
// it cannot be read (for example without a process file system).
std::optional<std::string> ExecutablePath();

}  // namespace digest
