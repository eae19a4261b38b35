// One-shot digest of bytes in memory.
#pragma once

#include <string>
#include <string_view>

namespace digest {

// The lower-case hex digest of `data` under the algorithm of `tool_name`, a
// name from HashNames. Empty when the name is not in the table or the digest
// could not be computed.
std::string StrHash(std::string_view tool_name, std::string_view data);

}  // namespace digest
