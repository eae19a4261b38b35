#include "digest/stdin_digest.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "digest/trimmed_stream.h"
#include "platform/raw_io.h"

namespace digest {

void StdinHash(const Tool& tool) {
  std::optional<TrimmedStream> stream = TrimmedStream::Create(tool);
  if (!stream) return;
  // Hints that fail harmlessly where they do not apply: a file's pages are
  // read ahead in larger steps, and a pipe of 1 MiB instead of 64 KiB lets
  // the writer run ahead, so the two processes switch far less often.
  ::posix_fadvise(STDIN_FILENO, 0, 0, POSIX_FADV_SEQUENTIAL);
  ::fcntl(STDIN_FILENO, F_SETPIPE_SZ, 1 << 20);
  for (;;) {
    const std::span<char> space = stream->Space();
    const std::optional<std::size_t> got = ReadSome(STDIN_FILENO, space.data(), space.size());
    if (!got) return;
    if (*got == 0) break;
    if (!stream->Append(*got)) return;
  }
  std::optional<std::string> line = stream->FinishHex();
  if (!line) return;
  *line += '\n';
  WriteAll(STDOUT_FILENO, *line);
}

}  // namespace digest
