#include "tools/hash_names.h"

namespace digest {

std::optional<std::size_t> FindTool(std::string_view name) {
  for (std::size_t i = 0; i < HashNames.size(); ++i) {
    if (HashNames[i] == name) return i;
  }
  return std::nullopt;
}

std::optional<Algorithm> AlgorithmOf(std::string_view tool_name) {
  const std::optional<std::size_t> index = FindTool(tool_name);
  if (!index) return std::nullopt;
  // The enumerators follow the table's order.
  return static_cast<Algorithm>(*index);
}

std::size_t DigestLength(Algorithm algorithm) {
  switch (algorithm) {
    case Algorithm::kMd5: return 16;
    case Algorithm::kSha1: return 20;
    case Algorithm::kSha256: return 32;
    case Algorithm::kSha384: return 48;
    case Algorithm::kSha512: return 64;
    case Algorithm::kSha3_224: return 28;
    case Algorithm::kSha3_256: return 32;
    case Algorithm::kSha3_384: return 48;
    case Algorithm::kSha3_512: return 64;
  }
  return 0;
}

}  // namespace digest
