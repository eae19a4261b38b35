#include "os/directory.h"

#include <dirent.h>
#include <fcntl.h>

#include <cstddef>
#include <memory>

#include "os/raw_io.h"
#include "os/system_call.h"

namespace digest {
namespace {

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

EntryKind KindOf(unsigned char type) {
  switch (type) {
    case DT_DIR: return EntryKind::kDirectory;
    case DT_LNK:
    case DT_UNKNOWN: return EntryKind::kUnknown;
    default: return EntryKind::kNotDirectory;
  }
}

}  // namespace

void ListDirectory(const std::string& path,
                   const std::function<void(std::string_view, EntryKind)>& visit) {
  // The open with O_DIRECTORY is the test for a directory; getdents64 then
  // reads the entries straight into a buffer of ours, with no call hidden
  // behind a library's own (fdopendir's fstat and fcntl, readdir's buffer).
  const std::optional<UniqueFd> directory = OpenForReading(path, O_DIRECTORY);
  if (!directory) return;
  // On the heap: a pattern run must work on the smallest stack a user can
  // set (ulimit -s 32). Left unfilled, as getdents64 fills it.
  constexpr std::size_t kBufferSize = 32768;
  const std::unique_ptr<char[]> buffer(new char[kBufferSize]);
  for (;;) {
    const ssize_t got = RetryOrExitOutOfMemory(
        [&] { return ::getdents64(directory->get(), buffer.get(), kBufferSize); });
    if (got <= 0) return;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer.get() + at);
      if (!IsDotOrDotDot(entry->d_name)) visit(entry->d_name, KindOf(entry->d_type));
      at += entry->d_reclen;
    }
  }
}

}  // namespace digest
