// The nine tools: each name with its digest algorithm and digest length.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace digest {

// The digest families; SHA-3's members differ by their digest length alone.
enum class Algorithm { kMd5, kSha1, kSha256, kSha384, kSha512, kSha3 };

struct Tool {
  std::string_view name;  // what the executable or the first argument must be
  Algorithm algorithm;
  std::size_t digest_length;  // in bytes; the hex digest has twice as many digits
};

// In this order the installer creates and reports its links. The build reads
// the names from here for the install rules and the completion: one row per
// line, as written.
inline constexpr std::array<Tool, 9> HashNames = {{
    {"md5sum", Algorithm::kMd5, 16},
    {"sha1sum", Algorithm::kSha1, 20},
    {"sha256sum", Algorithm::kSha256, 32},
    {"sha384sum", Algorithm::kSha384, 48},
    {"sha512sum", Algorithm::kSha512, 64},
    {"sha3sum224", Algorithm::kSha3, 28},
    {"sha3sum256", Algorithm::kSha3, 32},
    {"sha3sum384", Algorithm::kSha3, 48},
    {"sha3sum512", Algorithm::kSha3, 64},
}};

// The entry whose name equals `name` byte for byte (no case folding, no
// trimming, no partial match); nullopt when no entry does.
std::optional<Tool> FindTool(std::string_view name);

}  // namespace digest
