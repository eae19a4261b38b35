#include "os/working_directory.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "os/file_status.h"
#include "os/system_call.h"

namespace digest {
std::optional<std::string> WorkingDirectory() {
  const char* pwd = ::getenv("PWD");
  if (pwd != nullptr && pwd[0] == '/' &&
      SameFile(StatusOf(pwd, Follow::kFinalLink), StatusOf(".", Follow::kFinalLink)))
    return std::string(pwd);
  std::string buffer(4096, '\0');
  // getcwd fails with ERANGE while the buffer is too small; paths longer than
  // PATH_MAX are reported on Linux once the buffer is large enough.
  while (RetryOrExitOutOfMemory([&] { return ::getcwd(buffer.data(), buffer.size()) ? 0 : -1; }) !=
         0) {
    if (errno != ERANGE || buffer.size() >= (std::size_t{1} << 24)) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(buffer.find('\0'));
  return buffer;
}

bool ChangeDirectory(const std::string& path) {
  return RetryOrExitOutOfMemory([&] { return ::chdir(path.c_str()); }) == 0;
}

}  // namespace digest
