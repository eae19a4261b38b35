/*
 * Reduces an executable's path to its bare name, for choosing the tool.
 */
#include "main/get_file_name.h"

#include "text/path.h"

namespace digest {

std::string_view GetFileName(std::string_view executable_path) {
  // Base name first: a directory's dot then can't pass for an extension.
  return StripExtension(BaseName(executable_path));
}

}  // namespace digest
