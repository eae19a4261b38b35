#include "main/get_file_name.h"

#include "platform/executable_path.h"
#include "platform/path.h"

namespace digest {

std::string GetFileName() {
  const std::string path = ExecutablePath().value_or("");
  return std::string(StripExtension(BaseName(path)));
}

}  // namespace digest
