#include "digest/stdin_digest.h"

#include <optional>
#include <string>

#include "digest/read_ahead.h"
#include "digest/trimmed_stream_digest.h"
#include "os/raw_io.h"
#include "os/standard_streams.h"

namespace digest {

void PrintStdinDigest(const Tool& tool) {
  // In static storage: on the stack it would not fit the smallest stack a
  // user can set (ulimit -s 32), and from the heap, at this size, it would
  // be mapped and unmapped for each run, a twentieth of an empty run's time.
  alignas(64) static char storage[TrimmedStreamDigest::kStorageSize];
  TrimmedStreamDigest stream(tool, storage);
  ReadAhead reader(kStandardInput);
  for (;;) {
    const std::span<char> space = stream.Space();
    const std::optional<std::size_t> got = reader.Read(space.data(), space.size());
    if (!got) return;
    if (*got == 0) break;
    stream.Append(*got);
  }
  WriteAll(kStandardOutput, {stream.FinishHex(), "\n"});
}

}  // namespace digest
