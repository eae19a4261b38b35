#include "os/file_status.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "os/system_call.h"

namespace digest {
namespace {

// Where these had 32 bits (a 32-bit target built without
// _FILE_OFFSET_BITS=64), the stat of a file of 2 GiB or more, or of one with
// a larger inode number, would fail with EOVERFLOW and lose the file.
static_assert(sizeof(off_t) == 8 && sizeof(ino_t) == 8, "64-bit file offsets and inode numbers");

std::optional<FileStatus> StatusAt(int directory, const char* path, int flags) {
  struct stat status;
  if (RetryOrExitOutOfMemory([&] { return ::fstatat(directory, path, &status, flags); }) != 0) {
    return std::nullopt;
  }
  return FileStatus{
      status.st_dev,           status.st_ino,           static_cast<std::uint64_t>(status.st_size),
      S_ISDIR(status.st_mode), S_ISREG(status.st_mode), S_ISFIFO(status.st_mode)};
}

}  // namespace

std::optional<FileStatus> StatusOf(int fd) { return StatusAt(fd, "", AT_EMPTY_PATH); }

std::optional<FileStatus> StatusOf(const std::string& path, Follow follow) {
  return StatusAt(AT_FDCWD, path.c_str(), follow == Follow::kFinalLink ? 0 : AT_SYMLINK_NOFOLLOW);
}

bool SameFile(const std::optional<FileStatus>& a, const std::optional<FileStatus>& b) {
  return a && b && a->device == b->device && a->inode == b->inode;
}

bool IsDirectory(const std::string& path) {
  const std::optional<FileStatus> status = StatusOf(path, Follow::kFinalLink);
  return status && status->directory;
}

}  // namespace digest
