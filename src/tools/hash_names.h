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
  std::size_t digest_length;  // in bytes; the hex digest has twice as many digits
};

// The table of tools/tools.def, in its order.
inline constexpr std::array HashNames = {
#define DIGEST_TOOL(name, algorithm, length) Tool{#name, Algorithm::algorithm, length},
#include "tools/tools.def"
#undef DIGEST_TOOL
};

// The entry whose name equals `name` byte for byte (no case folding, no
// trimming, no partial match); nullopt when no entry does.
std::optional<Tool> FindTool(std::string_view name);

}  // namespace digest
