#include "digest/stdin_digest.h"

#include <optional>
#include <string>

#include "digest/trimmed_stream_digest.h"
#include "os/raw_io.h"
#include "os/standard_streams.h"

namespace digest {

void PrintStdinDigest(const Tool& tool) {
  TrimmedStreamDigest stream(tool);
  HintLongSequentialRead(kStandardInput);
  for (;;) {
    const std::span<char> space = stream.Space();
    const std::optional<std::size_t> got = ReadSome(kStandardInput, space.data(), space.size());
    if (!got) return;
    if (*got == 0) break;
    stream.Append(*got);
  }
  WriteAll(kStandardOutput, {stream.FinishHex(), "\n"});
}

}  // namespace digest
