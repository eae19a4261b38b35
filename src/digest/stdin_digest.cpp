#include "digest/stdin_digest.h"

#include <unistd.h>

#include <optional>
#include <string>

#include "digest/trimmed_stream_digest.h"
#include "os/raw_io.h"

namespace digest {

void StdinHash(const Tool& tool) {
  TrimmedStreamDigest stream(tool);
  HintLongSequentialRead(STDIN_FILENO);
  for (;;) {
    const std::span<char> space = stream.Space();
    const std::optional<std::size_t> got = ReadSome(STDIN_FILENO, space.data(), space.size());
    if (!got) return;
    if (*got == 0) break;
    stream.Append(*got);
  }
  WriteAll(STDOUT_FILENO, {stream.FinishHex(), "\n"});
}

}  // namespace digest
