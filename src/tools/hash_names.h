// The nine tool names and the digest algorithm each one stands for.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace digest {

enum class Algorithm {
  kMd5,
  kSha1,
  kSha256,
  kSha384,
  kSha512,
  kSha3_224,
  kSha3_256,
  kSha3_384,
  kSha3_512,
};

// In this order the installer creates and reports its links.
inline constexpr std::array<std::string_view, 9> HashNames = {
    "md5sum",     "sha1sum",    "sha256sum",  "sha384sum",  "sha512sum",
    "sha3sum224", "sha3sum256", "sha3sum384", "sha3sum512",
};

// Index of the entry equal to `name` byte for byte (no case folding, no
// trimming), or empty when no entry is.
std::optional<std::size_t> FindTool(std::string_view name);

// The algorithm of a tool name from the table; empty for any other name.
std::optional<Algorithm> AlgorithmOf(std::string_view tool_name);

// Digest length in bytes: 16 for MD5 up to 64 for SHA-512 and SHA3-512.
std::size_t DigestLength(Algorithm algorithm);

}  // namespace digest
