// One-shot digest of bytes in memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/hash_names.h"

namespace digest {

// The lower-case hex digest of `data` under the tool's algorithm. nullopt
// only when libcrypto cannot set the digest up (out of memory).
std::optional<std::string> StrHash(const Tool& tool, std::string_view data);

}  // namespace digest
