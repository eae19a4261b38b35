// Lexical path cleaning: the result is clean, idempotent and keeps whether
// the path is absolute.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "text/path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  const std::string clean = digest::CleanPath(path);
  FUZZ_CHECK(!clean.empty());
  FUZZ_CHECK(digest::CleanPath(clean) == clean);
  FUZZ_CHECK((clean[0] == '/') == (!path.empty() && path[0] == '/'));
  FUZZ_CHECK(clean.find("//") == std::string::npos);
  FUZZ_CHECK(clean.find("/./") == std::string::npos);
  FUZZ_CHECK(clean == "/" || clean.back() != '/');
  FUZZ_CHECK(clean == "." || (!clean.starts_with("./") && !clean.ends_with("/.")));
  // ".." survives only at the start of a relative path.
  const std::string padded = "/" + clean + "/";
  const std::size_t first_other = padded.find_first_not_of("./");
  if (first_other != std::string::npos) {
    FUZZ_CHECK(padded.find("/../", first_other) == std::string::npos);
  }
  if (clean[0] == '/') FUZZ_CHECK(padded.find("/../") == std::string::npos);
  return 0;
}
