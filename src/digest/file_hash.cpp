#include "digest/file_hash.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "os/raw_io.h"

namespace digest {

void FileHash(Hasher& hasher, std::string_view path) {
  const std::optional<UniqueFd> file = OpenForReading(std::string(path));
  if (!file) return;
  struct stat status;
  if (::fstat(file->get(), &status) != 0 || S_ISDIR(status.st_mode)) return;
  hasher.Restart();

  constexpr std::size_t kBlockSize = 8192;
  alignas(64) unsigned char buffer[kBlockSize];
  for (;;) {
    const std::optional<std::size_t> got = ReadSome(file->get(), buffer, kBlockSize);
    if (!got) return;
    if (*got == 0) break;
    hasher.Update(buffer, *got);
  }
  std::string line = hasher.FinishHex();
  line.reserve(line.size() + 2 + path.size() + 1);
  line += "  ";
  line += path;
  line += '\n';
  WriteAll(STDOUT_FILENO, line);
}

}  // namespace digest
