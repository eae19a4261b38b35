#include "digest/file_hash.h"

#include <string>

#include "os/file_status.h"
#include "os/raw_io.h"
#include "os/standard_streams.h"

namespace digest {

void FileHash(Hasher& hasher, std::string_view path, std::size_t turn, ReadAhead& reader) {
  const std::optional<UniqueFd> file = OpenForReading(std::string(path));
  if (!file) return;
  const std::optional<FileStatus> status = StatusOf(file->get());
  if (!status || status->directory) return;
  const OpenFile::Kind kind = status->regular ? OpenFile::kRegular
                              : status->pipe  ? OpenFile::kPipe
                                              : OpenFile::kOther;
  reader.Begin(turn, {file->get(), kind, status->size, status->device, 0});
  hasher.Restart();

  constexpr std::size_t kBlockSize = 8192;
  alignas(64) unsigned char buffer[kBlockSize];
  for (;;) {
    const std::optional<std::size_t> got = reader.Read(buffer, kBlockSize);
    if (!got) return;
    if (*got == 0) break;
    hasher.Update(buffer, *got);
  }
  WriteAll(kStandardOutput, {hasher.FinishHex(), "  ", path, "\n"});
}

}  // namespace digest
