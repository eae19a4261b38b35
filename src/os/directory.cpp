#include "os/directory.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>

#include <memory>

#include "os/out_of_memory.h"
#include "os/raw_io.h"

namespace digest {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

bool ListDirectory(const std::string& path, const std::function<void(std::string_view)>& visit) {
  std::optional<UniqueFd> fd = OpenForReading(path, O_DIRECTORY);
  if (!fd) return false;
  std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd->get()));
  if (!dir) {
    EndIfOutOfMemory(errno);
    return false;
  }
  static_cast<void>(fd->release());  // closedir owns it now
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) break;
    if (!IsDotOrDotDot(entry->d_name)) visit(entry->d_name);
  }
  EndIfOutOfMemory(errno);
  return true;
}

}  // namespace digest
