// The nine tools: each name with its digest algorithm and digest length.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "hash/algorithm.h"

namespace digest {

struct Tool {
  std::string_view name;  // what the executable or the first argument must be
  Algorithm algorithm;
  std::size_t digest_length;  // in bytes; the hex digest has twice as many digits
};

// HashNames: the tool table, the rows of tools/tools.def in their order.
// The dispatch looks up the executable's name, or the first argument, in
// it; the digests take their algorithm from the entry found; the installer
// makes one link per entry, in this order.
inline constexpr std::array HashNames = {
#define DIGEST_TOOL(name, algorithm, length, reference) Tool{#name, Algorithm::algorithm, length},
#include "tools/tools.def"
#undef DIGEST_TOOL
};

// The entry whose name equals `name` byte for byte (no case folding, no
// trimming, no partial match); nullopt when no entry does.
std::optional<Tool> FindTool(std::string_view name);

// The name that an executable at `path` answers to: its base name without
// the last extension ("/bin/md5sum.exe" gives "md5sum"). The dispatch looks
// it up for the running executable, the completion for a command's file.
std::string_view ToolNameOf(std::string_view path);

}  // namespace digest
