#include "install/install_shortcut.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "os/executable_path.h"
#include "os/raw_io.h"
#include "os/working_directory.h"
#include "text/path.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

std::optional<std::string> AbsolutePath(std::string_view path) {
  if (path.starts_with('/')) return CleanPath(path);
  const std::optional<std::string> working = WorkingDirectory();
  if (!working) return std::nullopt;
  return CleanPath(*working + "/" + std::string(path));
}

bool IsDirectory(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool MakeHardLink(const std::string& target, const std::string& link) {
  int result;
  do {
    result = ::linkat(AT_FDCWD, target.c_str(), AT_FDCWD, link.c_str(), 0);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace

void InstallShortcut(std::string_view directory) {
  const std::optional<std::string> executable = ExecutablePath();
  if (!executable) return;
  std::optional<std::string> install_directory = AbsolutePath(directory);
  if (!install_directory || !IsDirectory(*install_directory)) return;
  if (!install_directory->ends_with('/')) *install_directory += '/';

  for (const Tool& tool : HashNames) {
    const std::string link = *install_directory + std::string(tool.name);
    // Both lines exist before the link does: running out of memory after
    // linkat would leave a link that no line reports.
    const std::string pair = "为 " + link + "\t<<===>>\t" + *executable;
    const std::string made = pair + " 创建了硬链接\n";
    const std::string failed = pair + " 创建链接错误\n";
    WriteAll(STDOUT_FILENO, MakeHardLink(*executable, link) ? made : failed);
  }
}

}  // namespace digest
