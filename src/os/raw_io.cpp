#include "os/raw_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdlib>
#include <span>

#include "os/system_call.h"

namespace digest {
namespace {

// Makes `call`, waiting for `fd` to become ready whenever it would have
// blocked; otherwise as RetryOrExitOutOfMemory.
template <class Call>
auto CallWaiting(int fd, short events, Call&& call) -> decltype(call()) {
  for (;;) {
    const auto result = RetryOrExitOutOfMemory(call);
    if (result >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return result;
    pollfd request{fd, events, 0};
    if (RetryOrExitOutOfMemory([&] { return ::poll(&request, 1, -1); }) < 0) return result;
  }
}

}  // namespace

void WriteAll(int fd, std::string_view data) { raw_io_internal::WritePieces(fd, &data, 1); }

void raw_io_internal::WritePieces(int fd, const std::string_view* pieces, std::size_t count) {
  if (count > kMaxPieces) std::abort();  // WriteAll's static_assert keeps this away
  iovec vectors[kMaxPieces];
  std::size_t filled = 0;
  for (const std::string_view piece : std::span(pieces, count)) {
    if (!piece.empty()) vectors[filled++] = {const_cast<char*>(piece.data()), piece.size()};
  }
  count = filled;
  iovec* next = vectors;
  while (count > 0) {
    const ssize_t written =
        CallWaiting(fd, POLLOUT, [&] { return ::writev(fd, next, static_cast<int>(count)); });
    if (written < 0) return;
    // Drop what went out: whole pieces, then the front of a partial one.
    auto left = static_cast<std::size_t>(written);
    while (count > 0 && left >= next->iov_len) {
      left -= next->iov_len;
      ++next;
      --count;
    }
    if (count > 0) {
      next->iov_base = static_cast<char*>(next->iov_base) + left;
      next->iov_len -= left;
    }
  }
}

std::optional<UniqueFd> OpenForReading(const std::string& path, int flags) {
  const int fd = RetryOrExitOutOfMemory(
      [&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_LARGEFILE | flags); });
  if (fd < 0) return std::nullopt;
  return UniqueFd(fd);
}

std::optional<std::size_t> ReadSome(int fd, void* buffer, std::size_t size) {
  const ssize_t got = CallWaiting(fd, POLLIN, [&] { return ::read(fd, buffer, size); });
  if (got < 0) return std::nullopt;
  return static_cast<std::size_t>(got);
}

void HintLongSequentialRead(int fd) {
  // A hint that fails changes nothing but the speed: even ENOMEM is no
  // reason to end the run here.
  RetryInterrupted([&] {
    // posix_fadvise returns its error instead of setting errno.
    const int error = ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    if (error != 0) errno = error;
    return error != 0 ? -1 : 0;
  });
  RetryInterrupted([&] { return ::fcntl(fd, F_SETPIPE_SZ, 1 << 20); });
}

}  // namespace digest
