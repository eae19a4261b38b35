// libcrypto's EVP digests: an implementation independent of ours (its own
// SHA-3, its provider path) for differential tests and fuzzers.
#pragma once

#include <openssl/evp.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "hash/hasher.h"
#include "text/hex.h"
#include "tools/hash_names.h"

namespace digest::testing {

// libcrypto's name for the tool's digest, from the table's own rows.
inline std::string ReferenceName(const Tool& tool) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
#define DIGEST_TOOL(name, algorithm, length, reference) {#name, #reference},
#include "tools/tools.def"
#undef DIGEST_TOOL
  };
  for (const auto& [name, reference] : kNames) {
    if (name == tool.name) return std::string(reference);
  }
  return "";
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
