#include "install/install_shortcut.h"

#include <optional>
#include <string>

#include "os/confinement.h"
#include "os/executable_path.h"
#include "os/file_status.h"
#include "os/hard_link.h"
#include "os/raw_io.h"
#include "os/standard_streams.h"
#include "os/working_directory.h"
#include "text/path.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

// Only a relative path needs the working directory, so an absolute one still resolves when that is
// unknown.
std::optional<std::string> AbsolutePath(std::string_view path) {
  if (path.starts_with('/')) return CleanPath(path);
  const std::optional<std::string> working = WorkingDirectory();
  if (!working) return std::nullopt;
  return CleanPath(*working + "/" + std::string(path));
}

}  // namespace

bool InstallShortcut(std::string_view directory) {
  const std::optional<std::string> executable = ExecutablePath();
  if (!executable) return false;
  std::optional<std::string> install_directory = AbsolutePath(directory);
  if (!install_directory || !IsDirectory(*install_directory)) return true;
  if (!install_directory->ends_with('/')) *install_directory += '/';
  // From here on the run makes its links and reads; nothing else.
  const std::string_view name = BaseName(*executable);
  Confine({*install_directory,
           std::string(std::string_view(*executable).substr(0, executable->size() - name.size()))});

  for (const Tool& tool : HashNames) {
    const std::string link = *install_directory + std::string(tool.name);
    // The line is written in pieces, without memory of its own: running out
    // of it after linkat would leave a link that no line reports.
    const bool made = MakeHardLink(*executable, link);
    WriteAll(kStandardOutput, {"为 ", link, "\t<<===>>\t", *executable,
                               made ? " 创建了硬链接\n" : " 创建链接错误\n"});
  }
  return true;
}

}  // namespace digest
