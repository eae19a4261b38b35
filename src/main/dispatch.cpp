#include "main/dispatch.h"

#include <optional>

#include "digest/file_hash.h"
#include "digest/file_list.h"
#include "digest/hasher.h"
#include "digest/stdin_digest.h"
#include "install/author_information.h"
#include "install/install_shortcut.h"
#include "main/get_file_name.h"
#include "tools/hash_names.h"

namespace digest {

void Dispatch(Options options) {
  if (options.author) {
    AuthorInformation();
    return;
  }
  if (!options.install.empty()) {
    InstallShortcut(options.install);
    return;
  }

  std::vector<std::string>& paths = options.remaining;
  std::optional<Tool> tool = FindTool(GetFileName());
  if (!tool) {
    if (paths.empty()) return;
    tool = FindTool(paths.front());
    if (!tool) return;
    paths.erase(paths.begin());
  }

  if (paths.empty()) {
    StdinHash(*tool);
    return;
  }
  const std::vector<std::string> files = GetFileList(paths);
  if (files.empty()) return;
  // One digest context serves every file of the run.
  Hasher hasher(*tool);
  for (const std::string& file : files) FileHash(hasher, file);
}

}  // namespace digest
