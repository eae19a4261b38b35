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

// The tool of a run, and how many of its first arguments choosing it takes:
// the tool that `own_name`, the executable name, names (every argument is
// then a path); else the one that `first_argument` names (which is taken);
// nullopt for neither. The dispatch chooses so, and the completion of what
// is to come after a command.
struct ToolChoice {
  Tool tool;
  std::size_t taken;
};
std::optional<ToolChoice> ChooseTool(std::string_view own_name,
                                     std::optional<std::string_view> first_argument);

}  // namespace digest
