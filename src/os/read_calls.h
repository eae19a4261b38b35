// The calls that reading a file and reading ahead of it make, behind one
// small interface: the seam between the read-ahead's policy and the kernel,
// so that tests can say what a read finds in memory and see what is asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "os/file_status.h"
#include "os/raw_io.h"
#include "os/unique_fd.h"

namespace digest {

class ReadCalls {
 public:
  virtual ~ReadCalls() = default;

  // OpenForReading (raw_io.h) and StatusOf (file_status.h): a file's turn.
  virtual std::optional<UniqueFd> Open(const std::string& path) = 0;
  virtual std::optional<FileStatus> Status(int fd) = 0;
  // ReadSome and ReadSomeInMemory (raw_io.h).
  virtual std::optional<std::size_t> Read(int fd, void* buffer, std::size_t size) = 0;
  virtual ReadInMemory ReadIfInMemory(int fd, void* buffer, std::size_t size) = 0;
  // StatusForHints, InMemoryForHints, PositionForHints, SequentialReadAheadOf,
  // HintSequential, HintLargerPipe, HintWillNeed and HintStartOfFile
  // (read_hints.h).
  virtual std::optional<FileStatus> StatusForHints(int fd) = 0;
  virtual std::optional<bool> InMemory(int fd, std::uint64_t offset, std::uint64_t length) = 0;
  virtual std::optional<std::uint64_t> Position(int fd) = 0;
  virtual std::optional<std::uint64_t> SequentialReadAhead(std::uint64_t device) = 0;
  virtual void Sequential(int fd) = 0;
  virtual void LargerPipe(int fd) = 0;
  virtual void WillNeed(int fd, std::uint64_t offset, std::uint64_t length) = 0;
  virtual std::optional<std::uint64_t> StartOfFile(const std::string& path, std::uint64_t length,
                                                   std::uint64_t step) = 0;
  // A monotonic clock, in nanoseconds: how long reads wait.
  virtual std::uint64_t Nanoseconds() = 0;
};

// The kernel's.
ReadCalls& SystemReadCalls();

}  // namespace digest
