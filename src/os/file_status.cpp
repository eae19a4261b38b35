#include "os/file_status.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "os/system_call.h"

namespace digest {
namespace {

std::optional<FileStatus> StatusAt(int directory, const char* path, int flags) {
  struct stat status;
  if (RetryOrExitOutOfMemory([&] { return ::fstatat(directory, path, &status, flags); }) != 0) {
    return std::nullopt;
  }
  return FileStatus{status.st_dev, status.st_ino, S_ISDIR(status.st_mode)};
}

}  // namespace

std::optional<FileStatus> StatusOf(int fd) { return StatusAt(fd, "", AT_EMPTY_PATH); }

std::optional<FileStatus> StatusOf(const std::string& path, Follow follow) {
  return StatusAt(AT_FDCWD, path.c_str(), follow == Follow::kFinalLink ? 0 : AT_SYMLINK_NOFOLLOW);
}

}  // namespace digest
