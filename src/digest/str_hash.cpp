/*
 * Runs a fresh Hasher through one message; a failure at any of the three steps gives nullopt.
 */
#include "digest/str_hash.h"

#include "digest/hasher.h"

namespace digest {

std::optional<std::string> StrHash(const Tool& tool, std::string_view data) {
  std::optional<Hasher> hasher = Hasher::Create(tool);
  if (!hasher || !hasher->Update(data.data(), data.size())) return std::nullopt;
  return hasher->FinishHex();
}

}  // namespace digest
