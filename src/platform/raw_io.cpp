/*
 * Wraps the POSIX open, read and write calls so that one interrupted by a signal is issued again.
 * ReadToEnd reads through ReadSome, so it has to tell apart only data, end of file and errors.
 * Descriptors passed in stay open; the one OpenForReading opens goes into the UniqueFd it returns.
 */
#include "platform/raw_io.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace digest {

void WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
}

UniqueFd OpenForReading(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_LARGEFILE | flags);
  } while (fd < 0 && errno == EINTR);
  return UniqueFd(fd);
}

ssize_t ReadSome(int fd, void* buffer, std::size_t size) {
  ssize_t got;
  do {
    got = ::read(fd, buffer, size);
  } while (got < 0 && errno == EINTR);
  return got;
}

bool ReadToEnd(int fd, std::string& out) {
  // A regular file announces its size: one allocation and few large reads.
  constexpr std::size_t kMinimumRead = 1 << 16;
  std::size_t capacity = out.size() + kMinimumRead;
  struct stat status;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    if (position >= 0 && status.st_size > position) {
      // The extra byte leaves room for the read that reports end of file: with 100 bytes left, the
      // first read can take 100 of 101 and the next returns 0 without doubling the buffer.
      capacity = out.size() + static_cast<std::size_t>(status.st_size - position) + 1;
    }
  }
  std::size_t used = out.size();
  for (;;) {
    if (used == capacity) capacity *= 2;
    // resize_and_overwrite would avoid zero-filling, but GCC 12 lacks it.
    out.resize(capacity);
    const ssize_t got = ReadSome(fd, out.data() + used, capacity - used);
    if (got <= 0) {
      // Drops the zero-filled tail; bytes read before an error stay in out.
      out.resize(used);
      return got == 0;
    }
    used += static_cast<std::size_t>(got);
  }
}

}  // namespace digest
