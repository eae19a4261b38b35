#include "digest/file_hash.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/raw_io.h"

namespace digest {

void FileHash(Hasher& hasher, std::string_view path) {
  const UniqueFd file = OpenForReading(std::string(path));
  if (!file.valid()) return;
  struct stat status;
  if (::fstat(file.get(), &status) != 0 || S_ISDIR(status.st_mode)) return;
  if (!hasher.Reset()) return;

  constexpr std::size_t kBlockSize = 8192;
  alignas(64) unsigned char buffer[kBlockSize];
  for (;;) {
    const ssize_t got = ReadSome(file.get(), buffer, kBlockSize);
    if (got < 0) return;
    if (got == 0) break;
    if (!hasher.Update(buffer, static_cast<std::size_t>(got))) return;
  }
  std::string line = hasher.FinishHex();
  if (line.empty()) return;
  line.reserve(line.size() + 2 + path.size() + 1);
  line += "  ";
  line += path;
  line += '\n';
  WriteAll(STDOUT_FILENO, line);
}

}  // namespace digest
