#include "main/get_file_name.h"

#include "os/executable_path.h"
#include "tools/hash_names.h"

namespace digest {

std::string GetFileName() {
  const std::string path = ExecutablePath().value_or("");
  return std::string(ToolNameOf(path));
}

}  // namespace digest
