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
  std::size_t digest_length;   // in bytes; the hex digest has twice as many digits
  const char* reference_name;  // libcrypto's name for the same digest: tests and
                               // benchmarks compare with it
};

// In this order the installer creates and reports its links. src/tools/tools.txt
// holds the same list for the build, the install scripts and the benchmarks.
inline constexpr std::array<Tool, 9> HashNames = {{
    {"md5sum", Algorithm::kMd5, 16, "MD5"},
    {"sha1sum", Algorithm::kSha1, 20, "SHA1"},
    {"sha256sum", Algorithm::kSha256, 32, "SHA2-256"},
    {"sha384sum", Algorithm::kSha384, 48, "SHA2-384"},
    {"sha512sum", Algorithm::kSha512, 64, "SHA2-512"},
    {"sha3sum224", Algorithm::kSha3, 28, "SHA3-224"},
    {"sha3sum256", Algorithm::kSha3, 32, "SHA3-256"},
    {"sha3sum384", Algorithm::kSha3, 48, "SHA3-384"},
    {"sha3sum512", Algorithm::kSha3, 64, "SHA3-512"},
}};

// The entry whose name equals `name` byte for byte (no case folding, no
// trimming, no partial match); nullopt when no entry does.
std::optional<Tool> FindTool(std::string_view name);

}  // namespace digest
