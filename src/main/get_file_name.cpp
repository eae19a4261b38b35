/*
 * Derives the running executable's bare name, which Dispatch looks up as a tool.
 */
#include "main/get_file_name.h"

#include "os/executable_path.h"
#include "text/path.h"

namespace digest {

std::string GetFileName() {
  const std::string path = ExecutablePath().value_or("");
  return std::string(StripExtension(BaseName(path)));
}

}  // namespace digest
