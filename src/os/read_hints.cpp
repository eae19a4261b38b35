#include "os/read_hints.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "os/system_call.h"
#include "os/unique_fd.h"

namespace digest {
namespace {

// posix_fadvise returns its error instead of setting errno.
int Advise(int fd, std::uint64_t offset, std::uint64_t length, int advice) {
  const int error =
      ::posix_fadvise(fd, static_cast<off_t>(offset), static_cast<off_t>(length), advice);
  if (error != 0) errno = error;
  return error != 0 ? -1 : 0;
}

// A hint's own status call: it never waits for a network file system to
// refresh what it knows, and its failures are the hint's alone.
std::optional<struct statx> StatusAt(int directory, const char* path, int flags) {
  struct statx status;
  if (RetryInterrupted([&] {
        return ::statx(directory, path, flags | AT_STATX_DONT_SYNC,
                       STATX_TYPE | STATX_INO | STATX_SIZE, &status);
      }) != 0) {
    return std::nullopt;
  }
  return status;
}

}  // namespace

std::optional<HintStatus> StatusForHints(int fd) {
  const std::optional<struct statx> status = StatusAt(fd, "", AT_EMPTY_PATH);
  if (!status) return std::nullopt;
  return HintStatus{S_ISREG(status->stx_mode), S_ISFIFO(status->stx_mode), status->stx_size};
}

std::optional<std::uint64_t> PositionForHints(int fd) {
  const off_t position = RetryInterrupted([&] { return ::lseek(fd, 0, SEEK_CUR); });
  if (position < 0) return std::nullopt;
  return static_cast<std::uint64_t>(position);
}

void HintSequential(int fd, const HintStatus& status) {
  if (status.regular) {
    RetryInterrupted([&] { return Advise(fd, 0, 0, POSIX_FADV_SEQUENTIAL); });
  } else if (status.pipe) {
    RetryInterrupted([&] { return ::fcntl(fd, F_SETPIPE_SZ, 1 << 20); });
  }
}

void HintWillNeed(int fd, std::uint64_t offset, std::uint64_t length) {
  RetryInterrupted([&] { return Advise(fd, offset, length, POSIX_FADV_WILLNEED); });
}

std::optional<std::uint64_t> HintStartOfFile(const std::string& path, std::uint64_t length,
                                             std::uint64_t step) {
  // The type first: opening a named pipe, a device or a socket can wait, or
  // do something, and none of them is a file to read ahead. One made in
  // its place meanwhile is opened without waiting, and closed again.
  const std::optional<struct statx> status = StatusAt(AT_FDCWD, path.c_str(), 0);
  if (!status || !S_ISREG(status->stx_mode)) return std::nullopt;
  const UniqueFd file(RetryInterrupted([&] {
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_LARGEFILE);
  }));
  if (file.get() < 0) return std::nullopt;
  const std::uint64_t end = std::min<std::uint64_t>(length, status->stx_size);
  for (std::uint64_t offset = 0; offset < end; offset += step) {
    HintWillNeed(file.get(), offset, std::min(step, end - offset));
  }
  return status->stx_size;
}

}  // namespace digest
