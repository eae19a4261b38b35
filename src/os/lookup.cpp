/*
 * Answers three independent questions about names, from the password database, a search path and
 * the file system, each with a string or nullopt. Running out of memory is kept apart from finding
 * nothing: it ends the process through ExitOutOfMemory.
 */
#include "os/lookup.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "os/system_call.h"

namespace digest {

std::optional<std::string> HomeOfUser(const std::string& name) {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  for (;;) {
    passwd entry;
    passwd* found = nullptr;
    const int error = ::getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found);
    // ERANGE means the entry's strings outgrew the buffer. Doubling from 16384 stops at 1048576,
    // where another ERANGE gives nullopt.
    if (error == ERANGE && buffer.size() < (std::size_t{1} << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (error == ENOMEM) ExitOutOfMemory();
    if (error != 0 || found == nullptr || found->pw_dir == nullptr) return std::nullopt;
    // pw_dir points into `buffer`, so the path is copied out before that goes.
    return std::string(found->pw_dir);
  }
}

std::optional<std::string> FindCommand(const std::string& name, const std::string& search_path) {
  // With `<=`, a trailing colon still yields its empty directory: "/bin:" tries /bin, then ".".
  for (std::size_t start = 0; start <= search_path.size();) {
    std::size_t end = search_path.find(':', start);
    if (end == std::string::npos) end = search_path.size();
    std::string candidate = search_path.substr(start, end - start);
    candidate = (candidate.empty() ? "." : candidate) + "/" + name;
    struct stat status;
    // Directories can pass X_OK too, hence the test for a regular file.
    if (RetryOrExitOutOfMemory([&] { return ::stat(candidate.c_str(), &status); }) == 0 &&
        S_ISREG(status.st_mode) &&
        RetryOrExitOutOfMemory([&] { return ::access(candidate.c_str(), X_OK); }) == 0) {
      return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<std::string> ResolvedPath(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                             &std::free);
  if (resolved == nullptr) {
    if (errno == ENOMEM) ExitOutOfMemory();
    return std::nullopt;
  }
  return std::string(resolved.get());
}

}  // namespace digest
