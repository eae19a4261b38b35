// Listing a directory's entries.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace digest {

// Calls `visit` with each entry name of directory `path` (without "." and
// ".."), as the file system gives them, so that no list of them need be
// kept. A path that cannot be opened as a directory lists nothing; a failure
// while reading ends the listing, and the names visited before it stand.
void ListDirectory(const std::string& path, const std::function<void(std::string_view)>& visit);

}  // namespace digest
