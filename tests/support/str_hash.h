// The whole-buffer digest that the streamed digests must agree with.
#pragma once

#include <string>
#include <string_view>

#include "hash/hasher.h"
#include "tools/hash_names.h"

namespace digest::testing {

// The lower-case hex digest of `data` under the tool's algorithm, in one go.
inline std::string StrHash(const Tool& tool, std::string_view data) {
  Hasher hasher(tool.algorithm, tool.digest_length);
  hasher.Update(data.data(), data.size());
  return hasher.FinishHex();
}

}  // namespace digest::testing
