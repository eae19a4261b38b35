// The nine tools: each name with its digest algorithm and digest length.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace digest {

struct Tool {
  std::string_view name;      // what the executable or the first argument must be
  const char* algorithm;      // libcrypto's name for the digest
  std::size_t digest_length;  // in bytes; the hex digest has twice as many digits
};

// In this order the installer creates and reports its links. src/tools/tools.txt
// holds the same list for the build, the install scripts and the benchmarks.
inline constexpr std::array<Tool, 9> HashNames = {{
    {"md5sum", "MD5", 16},
    {"sha1sum", "SHA1", 20},
    {"sha256sum", "SHA2-256", 32},
    {"sha384sum", "SHA2-384", 48},
    {"sha512sum", "SHA2-512", 64},
    {"sha3sum224", "SHA3-224", 28},
    {"sha3sum256", "SHA3-256", 32},
    {"sha3sum384", "SHA3-384", 48},
    {"sha3sum512", "SHA3-512", 64},
}};

// The entry whose name equals `name` byte for byte (no case folding, no
// trimming, no partial match); nullopt when no entry does.
std::optional<Tool> FindTool(std::string_view name);

}  // namespace digest
