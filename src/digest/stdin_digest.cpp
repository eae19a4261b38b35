#include "digest/stdin_digest.h"

#include <unistd.h>

#include <string>

#include "digest/str_hash.h"
#include "platform/input_buffer.h"
#include "platform/raw_io.h"
#include "platform/white_space.h"

namespace digest {

void StdinHash(const Tool& tool) {
  InputBuffer input;
  if (!input.ReadToEnd(STDIN_FILENO)) return;
  std::optional<std::string> line = StrHash(tool, TrimWhiteSpace(input.view()));
  if (!line) return;
  *line += '\n';
  WriteAll(STDOUT_FILENO, *line);
}

}  // namespace digest
