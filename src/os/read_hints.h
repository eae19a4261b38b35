// Hints to the kernel about the reads to come. A hint changes nothing but
// the speed: each may fail (ENOSYS, EINVAL, EMFILE, ENOMEM, EACCES...), and
// then nothing is reported and nothing else changes; none ends the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "os/file_status.h"

namespace digest {

// The status of the open file `fd` as the hints need it (statx, which never
// waits on a network file system to refresh it); nullopt when it cannot be
// had.
std::optional<FileStatus> StatusForHints(int fd);

// The position of `fd`, where the next read starts; nullopt where it has
// none or it cannot be had.
std::optional<std::uint64_t> PositionForHints(int fd);

// Whether the `length` bytes of the regular file `fd` from `offset` are all
// in memory, as the pages of a mapping of them tell (mincore): the way to
// know on a file system that refuses a read that may not wait (overlayfs,
// whose page cache is its layers'). nullopt where the file cannot be mapped.
std::optional<bool> InMemoryForHints(int fd, std::uint64_t offset, std::uint64_t length);

// How far the kernel's own read-ahead goes, in bytes, for a reader of a
// file on `device` (st_dev) that has said it reads to the end: twice the
// read_ahead_kb of the device's queue. nullopt where no block device or
// backing device says (a network or stacked file system without one).
std::optional<std::uint64_t> SequentialReadAheadOf(std::uint64_t device);

// Tells the kernel that the regular file `fd` will be read to its end, so
// that its own read-ahead goes twice as far, in large requests.
void HintSequential(int fd);

// Lets the writer of the pipe `fd` run 1 MiB instead of 64 KiB ahead, so
// that the two processes switch far less often.
void HintLargerPipe(int fd);

// Asks the kernel to start reading [offset, offset + length) of `fd` into
// memory, and returns at once.
void HintWillNeed(int fd, std::uint64_t offset, std::uint64_t length);

// The same for the first `length` bytes of the regular file that `path`
// leads to, in requests of `step` bytes. Nothing but a regular file is ever
// opened, whatever `path` becomes meanwhile: the path is reached without
// being opened, the type checked on what was reached, and that same file
// opened again through /proc/self/fd for the requests alone, without
// waiting or taking a terminal, and closed at once; where /proc is not
// procfs, or is missing, there is no hint. Returns the file's size; nullopt
// when it is no regular file or the request could not be made.
std::optional<std::uint64_t> HintStartOfFile(const std::string& path, std::uint64_t length,
                                             std::uint64_t step);

}  // namespace digest
