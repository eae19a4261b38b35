// Lexical path cleaning: the result is clean, idempotent and keeps whether
// the path is absolute.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/path.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  const std::string clean = digest::CleanPath(path);
  Check(!clean.empty());
  Check(digest::CleanPath(clean) == clean);
  Check((clean[0] == '/') == (!path.empty() && path[0] == '/'));
  Check(clean.find("//") == std::string::npos);
  Check(clean.find("/./") == std::string::npos);
  Check(clean == "/" || clean.back() != '/');
  Check(clean == "." || (!clean.starts_with("./") && !clean.ends_with("/.")));
  // ".." survives only at the start of a relative path.
  const std::string padded = "/" + clean + "/";
  const std::size_t first_other = padded.find_first_not_of("./");
  if (first_other != std::string::npos) {
    Check(padded.find("/../", first_other) == std::string::npos);
  }
  if (clean[0] == '/') Check(padded.find("/../") == std::string::npos);
  return 0;
}
