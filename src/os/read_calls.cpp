/*
 * Forwards each read, status query and hint to the functions of raw_io, file_status and
 * read_hints, and reads the clock itself. Callers reach it through one shared object, as the
 * ReadCalls interface. Failures come back just as those functions report them.
 */
#include "os/read_calls.h"

#include <time.h>

#include "os/read_hints.h"

namespace digest {
namespace {

class SystemCalls final : public ReadCalls {
 public:
  std::optional<UniqueFd> Open(const std::string& path) override { return OpenForReading(path); }
  std::optional<FileStatus> Status(int fd) override { return StatusOf(fd); }
  std::optional<std::size_t> Read(int fd, void* buffer, std::size_t size) override {
    return ReadSome(fd, buffer, size);
  }
  ReadInMemory ReadIfInMemory(int fd, void* buffer, std::size_t size) override {
    return ReadSomeInMemory(fd, buffer, size);
  }
  // Qualified, since the bare name would find this member and recurse without end.
  std::optional<FileStatus> StatusForHints(int fd) override { return digest::StatusForHints(fd); }
  std::optional<bool> InMemory(int fd, std::uint64_t offset, std::uint64_t length) override {
    return InMemoryForHints(fd, offset, length);
  }
  std::optional<std::uint64_t> Position(int fd) override { return PositionForHints(fd); }
  std::optional<std::uint64_t> SequentialReadAhead(std::uint64_t device) override {
    return SequentialReadAheadOf(device);
  }
  void Sequential(int fd) override { HintSequential(fd); }
  void LargerPipe(int fd) override { HintLargerPipe(fd); }
  void WillNeed(int fd, std::uint64_t offset, std::uint64_t length) override {
    HintWillNeed(fd, offset, length);
  }
  std::optional<std::uint64_t> StartOfFile(const std::string& path, std::uint64_t length,
                                           std::uint64_t step) override {
    return HintStartOfFile(path, length, step);
  }
  std::uint64_t Nanoseconds() override {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);  // the vDSO's: no system call
    // Widened before multiplying, so that a 32-bit time_t cannot overflow: 2 s and 5 ns give
    // 2,000,000,005.
    return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000 +
           static_cast<std::uint64_t>(now.tv_nsec);
  }
};

}  // namespace

ReadCalls& SystemReadCalls() {
  // Built on the first call and shared by every caller; it has no fields to guard.
  static SystemCalls calls;
  return calls;
}

}  // namespace digest
