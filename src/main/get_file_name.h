// The name that an executable answers to.
#pragma once

#include <string_view>

namespace digest {

// The executable name of the program at `executable_path`: the path's base
// name without its last extension ("/bin/md5sum.exe" gives "md5sum"). The
// dispatch passes the running executable's path (where that cannot be read,
// no /proc in a chroot or a minimal container, the name the process was
// started under, so that a tool run by its name still runs as that tool);
// the completion passes the file that a command runs.
std::string_view GetFileName(std::string_view executable_path);

}  // namespace digest
