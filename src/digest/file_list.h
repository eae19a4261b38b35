// Expansion of path arguments into the sorted list of paths to digest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace digest {

// Expands each argument as a file-name pattern ("*", "?", "[...]", "\"; see
// text/pattern.h), then sorts all matches in byte order and drops exact
// duplicates. An argument without meta characters is kept as written if the
// path exists (even as a dangling symbolic link); other matches are cleaned.
// Missing paths, malformed patterns and unreadable directories contribute
// nothing, silently.
std::vector<std::string> GetFileList(const std::vector<std::string>& arguments);

// Whether the argument that matches exactly the path `literal` (its meta
// characters escaped, a directory's last "/" aside) finds it: from the
// first level that holds a meta character on, each level is matched against
// the names a directory lists, which hold no "", "." or "..".
bool ExactPatternFinds(std::string_view literal);

}  // namespace digest
