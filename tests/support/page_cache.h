// The page cache as tests see it: files pushed out of it, so that reading
// them has to wait for the device, and what of a file is in it.
#pragma once

#include <cstddef>
#include <string>

namespace digest::testing {

// Writes the file's pages out and drops them from the page cache. False
// when some stay (a tmpfs keeps every page; a page being written back).
bool EvictFromPageCache(const std::string& path);

// How many of the file's pages are in the page cache.
std::size_t ResidentPages(const std::string& path);

}  // namespace digest::testing
