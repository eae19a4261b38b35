#include "os/raw_io.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "os/out_of_memory.h"

namespace digest {
namespace {

// True after waiting for `fd` to become ready when `errno` says it would
// have blocked; false for any other error.
bool WaitIfWouldBlock(int fd, short events) {
  if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
  pollfd request{fd, events, 0};
  while (::poll(&request, 1, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

void WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR || WaitIfWouldBlock(fd, POLLOUT)) continue;
      return;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::optional<UniqueFd> OpenForReading(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_LARGEFILE | flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    EndIfOutOfMemory(errno);
    return std::nullopt;
  }
  return UniqueFd(fd);
}

std::optional<std::size_t> ReadSome(int fd, void* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR && !WaitIfWouldBlock(fd, POLLIN)) return std::nullopt;
  }
}

}  // namespace digest
