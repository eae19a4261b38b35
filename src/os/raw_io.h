// Unbuffered reads and writes on file descriptors.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "os/unique_fd.h"

namespace digest {

// Writes all of `data` to `fd` in one request, continuing after short writes
// and waiting on a descriptor left non-blocking. Stops silently at the first
// error: callers here have no one to report a failed write to. A closed pipe
// still raises SIGPIPE.
void WriteAll(int fd, std::string_view data);

namespace raw_io_internal {
inline constexpr std::size_t kMaxPieces = 8;
// Through WriteAll alone: `count` is at most kMaxPieces.
void WritePieces(int fd, const std::string_view* pieces, std::size_t count);
}  // namespace raw_io_internal

// The same for a line made of `pieces`, written as one request without first
// being copied together, so that it needs no memory. More pieces than one
// request is given here do not compile.
template <std::size_t N>
void WriteAll(int fd, const std::string_view (&pieces)[N]) {
  static_assert(N <= raw_io_internal::kMaxPieces, "more pieces than WritePieces takes");
  raw_io_internal::WritePieces(fd, pieces, N);
}

// Opens `path` read-only with close-on-exec and large-file access. Extra
// `flags` (such as O_DIRECTORY) are added. nullopt when the open fails.
std::optional<UniqueFd> OpenForReading(const std::string& path, int flags = 0);

// Reads up to `size` bytes, waiting on a descriptor left non-blocking (an
// inherited standard input may be). Returns the count, 0 at the end of the
// input; nullopt when the read fails.
std::optional<std::size_t> ReadSome(int fd, void* buffer, std::size_t size);

// What a read that may not wait for the device gave.
struct ReadInMemory {
  enum Outcome {
    kRead,          // `count` bytes, fewer where the rest is not in memory; 0 at the end
    kWouldWait,     // nothing of what comes next is in memory yet
    kNotSupported,  // the kernel or the file system cannot tell: read as usual
    kFailed,        // the read failed
  } outcome;
  std::size_t count = 0;
};

// Reads up to `size` bytes from the regular file `fd` at its position, as
// ReadSome does, but only what is in memory already (preadv2 with
// RWF_NOWAIT): whether a read would wait for the device tells the caller
// that asking ahead for what comes next is worth its cost.
ReadInMemory ReadSomeInMemory(int fd, void* buffer, std::size_t size);

}  // namespace digest
