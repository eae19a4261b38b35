#include "main/get_file_name.h"

#include "os/executable_path.h"
#include "tools/hash_names.h"

namespace digest {

std::string GetFileName(std::string_view program_name) {
  const std::optional<std::string> path = ExecutablePath();
  return std::string(ToolNameOf(path ? std::string_view(*path) : program_name));
}

}  // namespace digest
