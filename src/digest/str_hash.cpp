#include "digest/str_hash.h"

#include "digest/hasher.h"

namespace digest {

std::string StrHash(std::string_view tool_name, std::string_view data) {
  const std::optional<Algorithm> algorithm = AlgorithmOf(tool_name);
  if (!algorithm) return {};
  Hasher hasher(*algorithm);
  if (!hasher.Update(data.data(), data.size())) return {};
  return hasher.FinishHex();
}

}  // namespace digest
