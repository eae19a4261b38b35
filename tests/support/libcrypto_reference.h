// libcrypto's EVP digests: an implementation independent of ours (its own
// SHA-3, its provider path) for differential tests and fuzzers.
#pragma once

#include <openssl/evp.h>

#include <optional>
#include <string>
#include <string_view>

#include "digest/hasher.h"
#include "text/hex.h"
#include "tools/hash_names.h"

namespace digest::testing {

// libcrypto's name for the tool's digest.
inline std::string ReferenceName(const Tool& tool) {
  switch (tool.algorithm) {
    case Algorithm::kMd5: return "MD5";
    case Algorithm::kSha1: return "SHA1";
    case Algorithm::kSha256: return "SHA2-256";
    case Algorithm::kSha384: return "SHA2-384";
    case Algorithm::kSha512: return "SHA2-512";
    case Algorithm::kSha3: break;
  }
  return "SHA3-" + std::to_string(8 * tool.digest_length);
}

// The lower-case hex digest of `data` by libcrypto's EVP interface;
// nullopt when libcrypto cannot supply it.
inline std::optional<std::string> LibcryptoHex(const Tool& tool, std::string_view data) {
  // Fetched once per algorithm and kept: a fetch costs more than a short
  // message's digest.
  static EVP_MD* fetched[HashNames.size()] = {};
  std::size_t index = 0;
  while (index + 1 < HashNames.size() && HashNames[index].name != tool.name) ++index;
  EVP_MD*& md = fetched[index];
  if (md == nullptr) md = EVP_MD_fetch(nullptr, ReferenceName(tool).c_str(), nullptr);
  if (md == nullptr) return std::nullopt;
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), out, &length, md, nullptr) != 1) return std::nullopt;
  return HexEncode(out, length);
}

}  // namespace digest::testing
