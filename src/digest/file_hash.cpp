/*
 * Streams the reader's current file through the hasher block by block, reaching the output step
 * only once a read returns zero bytes.
 */
#include "digest/file_hash.h"

#include "os/raw_io.h"
#include "os/standard_streams.h"

namespace digest {

void FileHash(Hasher& hasher, ReadAhead& reader) {
  if (!reader.Readable()) return;
  hasher.Restart();

  constexpr std::size_t kBlockSize = 8192;
  alignas(64) unsigned char buffer[kBlockSize];
  for (;;) {
    const std::optional<std::size_t> got = reader.Read(buffer, kBlockSize);
    if (!got) return;
    if (*got == 0) break;
    // A short read, say 100 of 8192 bytes, feeds just those 100 and loops again.
    hasher.Update(buffer, *got);
  }
  WriteAll(kStandardOutput, {hasher.FinishHex(), "  ", reader.Path(), "\n"});
}

}  // namespace digest
