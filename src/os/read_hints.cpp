#include "os/read_hints.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <initializer_list>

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
std::optional<struct statx> HintStatusAt(int directory, const char* path, int flags) {
  struct statx status;
  if (RetryInterrupted([&] {
        return ::statx(directory, path, flags | AT_STATX_DONT_SYNC,
                       STATX_TYPE | STATX_INO | STATX_SIZE, &status);
      }) != 0) {
    return std::nullopt;
  }
  return status;
}

// `pieces` joined in `buffer`, numbers in decimal, with a final NUL: no
// allocation, so that a hint never runs the program out of memory.
struct Piece {
  Piece(const char* text) : text(text) {}  // NOLINT: a piece is text or a number
  Piece(std::uint64_t number) : number(number) {}
  const char* text = nullptr;
  std::uint64_t number = 0;
};
template <std::size_t N>
const char* Joined(char (&buffer)[N], std::initializer_list<Piece> pieces) {
  char* at = buffer;
  char* const end = buffer + N - 1;
  for (const Piece& piece : pieces) {
    if (piece.text == nullptr) {
      at = std::to_chars(at, end, piece.number).ptr;
    } else {
      const std::size_t length = std::min<std::size_t>(std::strlen(piece.text), end - at);
      at = std::copy_n(piece.text, length, at);
    }
  }
  *at = '\0';
  return buffer;
}

// The unsigned number that the small file `path` holds; nullopt if none.
std::optional<std::uint64_t> ReadNumber(const char* path) {
  const UniqueFd file(RetryInterrupted([&] { return ::open(path, O_RDONLY | O_CLOEXEC); }));
  if (file.get() < 0) return std::nullopt;
  char text[32];
  const ssize_t got = RetryInterrupted([&] { return ::read(file.get(), text, sizeof text); });
  std::uint64_t number = 0;
  if (got <= 0 || std::from_chars(text, text + got, number).ec != std::errc()) return std::nullopt;
  return number;
}

// /proc/self/fd, reached once and checked to be procfs: its entries open the
// very files this process holds, where anything else mounted on /proc (a
// tmpfs) could lead a reopen to any file, a named pipe included. -1 where
// it is missing or is not procfs.
int OwnDescriptors() {
  static const UniqueFd directory = [] {
    UniqueFd reached(
        RetryInterrupted([] { return ::open("/proc/self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC); }));
    struct statfs system;
    if (reached.get() >= 0 &&
        (RetryInterrupted([&] { return ::fstatfs(reached.get(), &system); }) != 0 ||
         system.f_type != PROC_SUPER_MAGIC)) {
      reached.Reset(-1);
    }
    return reached;
  }();
  return directory.get();
}

}  // namespace

std::optional<FileStatus> StatusForHints(int fd) {
  const std::optional<struct statx> status = HintStatusAt(fd, "", AT_EMPTY_PATH);
  if (!status) return std::nullopt;
  return FileStatus{makedev(status->stx_dev_major, status->stx_dev_minor),
                    status->stx_ino,
                    status->stx_size,
                    S_ISDIR(status->stx_mode),
                    S_ISREG(status->stx_mode),
                    S_ISFIFO(status->stx_mode)};
}

std::optional<std::uint64_t> PositionForHints(int fd) {
  const off_t position = RetryInterrupted([&] { return ::lseek(fd, 0, SEEK_CUR); });
  if (position < 0) return std::nullopt;
  return static_cast<std::uint64_t>(position);
}

std::optional<std::uint64_t> SequentialReadAheadOf(std::uint64_t device) {
  // A whole disk's queue; a partition's is its disk's; a file system
  // without a block device (NFS, FUSE) may still have a backing device of
  // that number.
  const std::uint64_t major = ::major(device), minor = ::minor(device);
  char path[96];
  for (const std::initializer_list<Piece> pieces :
       {std::initializer_list<Piece>{"/sys/dev/block/", major, ":", minor, "/queue/read_ahead_kb"},
        {"/sys/dev/block/", major, ":", minor, "/../queue/read_ahead_kb"},
        {"/sys/class/bdi/", major, ":", minor, "/read_ahead_kb"}}) {
    if (const std::optional<std::uint64_t> kib = ReadNumber(Joined(path, pieces))) {
      return *kib * 2048;
    }
  }
  return std::nullopt;
}

std::optional<bool> InMemoryForHints(int fd, std::uint64_t offset, std::uint64_t length) {
  static const std::uint64_t page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  if (length == 0) return true;
  // Enough for one read of the file, wherever it begins in a page.
  unsigned char pages[64];
  const std::uint64_t start = offset - offset % page;
  const std::uint64_t span = std::min<std::uint64_t>(offset + length - start, sizeof pages * page);
  void* const mapped = ::mmap(nullptr, span, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(start));
  if (mapped == MAP_FAILED) return std::nullopt;
  const bool told = RetryInterrupted([&] { return ::mincore(mapped, span, pages); }) == 0;
  ::munmap(mapped, span);
  if (!told) return std::nullopt;
  return std::all_of(pages, pages + (span + page - 1) / page,
                     [](unsigned char held) { return (held & 1) != 0; });
}

void HintSequential(int fd) {
  RetryInterrupted([&] { return Advise(fd, 0, 0, POSIX_FADV_SEQUENTIAL); });
}

void HintLargerPipe(int fd) {
  RetryInterrupted([&] { return ::fcntl(fd, F_SETPIPE_SZ, 1 << 20); });
}

void HintWillNeed(int fd, std::uint64_t offset, std::uint64_t length) {
  RetryInterrupted([&] { return Advise(fd, offset, length, POSIX_FADV_WILLNEED); });
}

std::optional<std::uint64_t> HintStartOfFile(const std::string& path, std::uint64_t length,
                                             std::uint64_t step) {
  // Opening a named pipe, a device or a socket can wait, or do something
  // (release a writer, rewind a tape), and none of them is a file to read
  // ahead. O_PATH reaches what the path leads to without opening it; what
  // it holds cannot change its type, however the path changes meanwhile,
  // and /proc opens that same file again for reading.
  const int descriptors = OwnDescriptors();
  if (descriptors < 0) return std::nullopt;
  const UniqueFd reached(
      RetryInterrupted([&] { return ::open(path.c_str(), O_PATH | O_CLOEXEC); }));
  if (reached.get() < 0) return std::nullopt;
  const std::optional<struct statx> status = HintStatusAt(reached.get(), "", AT_EMPTY_PATH);
  if (!status || !S_ISREG(status->stx_mode)) return std::nullopt;
  char again[24];
  Joined(again, {static_cast<std::uint64_t>(reached.get())});
  const UniqueFd file(RetryInterrupted([&] {
    return ::openat(descriptors, again, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_LARGEFILE);
  }));
  if (file.get() < 0) return std::nullopt;
  const std::uint64_t end = std::min<std::uint64_t>(length, status->stx_size);
  for (std::uint64_t offset = 0; offset < end; offset += step) {
    HintWillNeed(file.get(), offset, std::min(step, end - offset));
  }
  return status->stx_size;
}

}  // namespace digest
