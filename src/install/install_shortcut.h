// Hard links to the running executable under every tool name.
#pragma once

#include <string_view>

namespace digest {

// Creates in `directory` one hard link to the running executable per name of
// HashNames, in table order, never replacing an existing name, and prints one
// line per name saying whether its link was made. A relative directory is
// taken from the working directory; the directory is cleaned lexically. Prints
// nothing when the executable's path or the working directory is unknown, or
// `directory` is not a directory. Returns false where the executable's path
// cannot be read (no /proc): a link must lead to the running file itself,
// and no name it was started under says which file that is.
bool InstallShortcut(std::string_view directory);

}  // namespace digest
