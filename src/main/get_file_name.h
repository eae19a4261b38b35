// The name the running executable was installed under.
#pragma once

#include <string>
#include <string_view>

namespace digest {

// Returns the base name of the executable's path without its last extension
// ("md5sum.exe" gives "md5sum"). Where that path cannot be read (no /proc:
// a chroot, a minimal container), the same of `program_name`, the name the
// process was started under: a tool run by its name still runs as that tool.
std::string GetFileName(std::string_view program_name);

}  // namespace digest
