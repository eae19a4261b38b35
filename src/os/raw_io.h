// Unbuffered reads and writes on file descriptors.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "os/unique_fd.h"

namespace digest {

// Writes all of `data` to `fd`, continuing after short writes, retrying
// interrupted ones and waiting on a descriptor left non-blocking. Stops silently at the first
// error: callers here have no one to report a failed write to. A closed pipe still raises SIGPIPE.
void WriteAll(int fd, std::string_view data);

// Opens `path` read-only with close-on-exec and large-file access, retrying
// an interrupted open. Extra `flags` (such as O_DIRECTORY) are added.
// nullopt when the open fails.
std::optional<UniqueFd> OpenForReading(const std::string& path, int flags = 0);

// Reads up to `size` bytes, retrying interrupted reads and waiting on a
// descriptor left non-blocking (an inherited standard input may be). Returns
// the count, 0 at the end of the input; nullopt when the read fails.
std::optional<std::size_t> ReadSome(int fd, void* buffer, std::size_t size);

}  // namespace digest
