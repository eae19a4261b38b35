// Path text handling; none of these functions touches the file system.
#pragma once

#include <string>
#include <string_view>

namespace digest {

// The shortest path naming the same file by lexical rules alone: runs of "/"
// become one, "." elements go, "x/.." pairs go, ".." right after the root
// goes, leading ".." of a relative path stay, a trailing "/" goes (except for
// the root itself), and an empty result becomes ".".
std::string CleanPath(std::string_view path);

// The last element of `path`: trailing "/" are ignored, "" gives "." and a
// path of only "/" gives "/".
std::string_view BaseName(std::string_view path);

// `name` without its last extension: everything from the last "." that comes
// after the last "/" is removed.
std::string_view StripExtension(std::string_view name);

}  // namespace digest
