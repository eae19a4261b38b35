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

ReadInMemory ReadSomeInMemory(int fd, void* buffer, std::size_t size) {
  iovec vector{buffer, size};
  // Offset -1: at the file's position, which the read moves on, as read() does.
  const ssize_t got =
      RetryOrExitOutOfMemory([&] { return ::preadv2(fd, &vector, 1, -1, RWF_NOWAIT); });
  if (got >= 0) return {ReadInMemory::kRead, static_cast<std::size_t>(got)};
  switch (errno) {
    case EAGAIN: return {ReadInMemory::kWouldWait};
    // A kernel before 4.14, a file system without the flag, an emulator
    // that lacks the call.
    case EOPNOTSUPP:
    case EINVAL:
    case ENOSYS: return {ReadInMemory::kNotSupported};
    default: return {ReadInMemory::kFailed};
  }
}

}  // namespace digest
