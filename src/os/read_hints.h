// Hints to the kernel about the reads to come. A hint changes nothing but
// the speed: each may fail (ENOSYS, EINVAL, EMFILE, ENOMEM, EACCES...), and
// then nothing is reported and nothing else changes; none ends the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace digest {

// What a hint needs to know of an open file.
struct HintStatus {
  bool regular;
  bool pipe;
  std::uint64_t size;  // of a regular file
};

// The status of the open file `fd` (statx, which never waits on a network
// file system to refresh it); nullopt when it cannot be had.
std::optional<HintStatus> StatusForHints(int fd);

// The position of `fd`, where the next read starts; nullopt where it has
// none or it cannot be had.
std::optional<std::uint64_t> PositionForHints(int fd);

// Tells the kernel that `fd`, of the kind `status` says, will be read to its
// end: a file's pages are read ahead in larger steps, and a pipe of 1 MiB
// instead of 64 KiB lets its writer run ahead, so that the two processes
// switch far less often.
void HintSequential(int fd, const HintStatus& status);

// Asks the kernel to start reading [offset, offset + length) of `fd` into
// memory, and returns at once. The kernel reads at most its read-ahead
// size for one request (read_ahead_kb or max_sectors_kb of the device,
// whichever is larger), so the caller asks in steps no larger.
void HintWillNeed(int fd, std::uint64_t offset, std::uint64_t length);

// The same for the first `length` bytes of the regular file that `path`
// leads to, in requests of `step` bytes, opened for them alone and closed
// at once. Anything else is never opened: its type is read first, and the
// open neither waits (a file that became a named pipe meanwhile) nor takes
// a terminal. Returns the file's size; nullopt when it is no regular file
// or the request could not be made.
std::optional<std::uint64_t> HintStartOfFile(const std::string& path, std::uint64_t length,
                                             std::uint64_t step);

}  // namespace digest
