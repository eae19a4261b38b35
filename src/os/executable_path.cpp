/*
 * Reads the link /proc/self/exe into a buffer that doubles until the target fits with room to
 * spare, then strips the kernel's deletion mark.
 */
#include "os/executable_path.h"

#include <unistd.h>

#include <string_view>

#include "os/system_call.h"

namespace digest {

std::optional<std::string> ExecutablePath() {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t length = RetryOrExitOutOfMemory(
        [&] { return ::readlink("/proc/self/exe", target.data(), target.size()); });
    if (length < 0) return std::nullopt;
    // readlink adds no terminating null and returns the count: 255 bytes in 256 are whole, 256
    // lead to another try with 512.
    if (static_cast<std::size_t>(length) < target.size()) {
      target.resize(static_cast<std::size_t>(length));
      break;
    }
    // readlink truncates silently; a full buffer may mean a longer target.
    target.resize(target.size() * 2);
  }
  constexpr std::string_view kDeleted = " (deleted)";
  if (target.ends_with(kDeleted)) target.resize(target.size() - kDeleted.size());
  return target;
}

}  // namespace digest
