// Listing a directory's entries.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace digest {

// What the listing says an entry is, where the file system says it: a
// symbolic link, or an entry of a file system that does not say, is
// kUnknown (a status call tells).
enum class EntryKind { kDirectory, kNotDirectory, kUnknown };

// Calls `visit` with each entry name of directory `path` (without "." and
// ".."), as the file system gives them, and its kind, so that no list of
// them need be kept. A path that cannot be opened as a directory lists
// nothing; a failure while reading ends the listing, and the names visited
// before it stand.
void ListDirectory(const std::string& path,
                   const std::function<void(std::string_view, EntryKind)>& visit);

}  // namespace digest
