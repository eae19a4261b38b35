#include "digest/stdin_digest.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "digest/trimmed_stream_digest.h"
#include "os/raw_io.h"

namespace digest {

void StdinHash(const Tool& tool) {
  TrimmedStreamDigest stream(tool);
  // Hints that fail harmlessly where they do not apply: a file's pages are
  // read ahead in larger steps, and a pipe of 1 MiB instead of 64 KiB lets
  // the writer run ahead, so the two processes switch far less often.
  ::posix_fadvise(STDIN_FILENO, 0, 0, POSIX_FADV_SEQUENTIAL);
  ::fcntl(STDIN_FILENO, F_SETPIPE_SZ, 1 << 20);
  for (;;) {
    const std::span<char> space = stream.Space();
    const std::optional<std::size_t> got = ReadSome(STDIN_FILENO, space.data(), space.size());
    if (!got) return;
    if (*got == 0) break;
    stream.Append(*got);
  }
  WriteAll(STDOUT_FILENO, stream.FinishHex() + '\n');
}

}  // namespace digest
