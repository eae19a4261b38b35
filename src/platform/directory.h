// Listing a directory's entries.
#pragma once

#include <string>
#include <vector>

namespace digest {

// Appends the names in directory `path` (without "." and "..") to `names`.
// Returns false when the directory cannot be opened. A failure while reading
// ends the listing and keeps the names read before it.
bool ListDirectory(const std::string& path, std::vector<std::string>& names);

}  // namespace digest
