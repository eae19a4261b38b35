/*
 * Feeds a file to the hasher block by block and writes its line only once the end is reached, so
 * an early return leaves no partial output.
 */
#include "digest/file_hash.h"

#include <string>

#include "os/file_status.h"
#include "os/raw_io.h"
#include "os/standard_streams.h"

namespace digest {

void FileHash(Hasher& hasher, std::string_view path, ReadAhead& reader) {
  const std::optional<UniqueFd> file = OpenForReading(std::string(path));
  if (!file) return;
  const std::optional<FileStatus> status = StatusOf(file->get());
  if (!status || status->directory) return;
  // Only a regular file's size tells how many bytes to expect.
  reader.Begin(file->get(), 0, status->regular ? std::optional(status->size) : std::nullopt);
  hasher.Restart();

  constexpr std::size_t kBlockSize = 8192;
  alignas(64) unsigned char buffer[kBlockSize];
  for (;;) {
    const std::optional<std::size_t> got = reader.Read(buffer, kBlockSize);
    if (!got) return;
    // Zero bytes mark the end of the file.
    if (*got == 0) break;
    hasher.Update(buffer, *got);
  }
  WriteAll(kStandardOutput, {hasher.FinishHex(), "  ", path, "\n"});
}

}  // namespace digest
