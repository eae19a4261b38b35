// The name the running executable was installed under.
#pragma once

#include <string>

namespace digest {

// The base name of the executable's path without its last extension
// ("md5sum.exe" gives "md5sum"). Empty when the path cannot be read.
std::string GetFileName();

}  // namespace digest
