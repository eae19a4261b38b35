// The name the running executable was installed under.
#pragma once

#include <string>

namespace digest {

// Returns the base name of the executable's path without its last extension
// ("md5sum.exe" gives "md5sum"); empty when the path cannot be read.
std::string GetFileName();

}  // namespace digest
