/*
 * Maps a name to its row in HashNames by linear search, after a compile-time check that stops the
 * build on a malformed or duplicate row.
 */
#include "tools/hash_names.h"

namespace digest {
namespace {

// Lookup takes the first match, and tool names double as file names: keep
// them distinct, short and plain.
constexpr bool IsPlainName(std::string_view name) {
  // Both bounds are inclusive: md5sum has 6 characters, sha3sum512 has 10.
  if (name.size() < 6 || name.size() > 10) return false;
  for (const char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

constexpr bool TableIsWellFormed() {
  for (std::size_t i = 0; i < HashNames.size(); ++i) {
    if (!IsPlainName(HashNames[i].name) || HashNames[i].digest_length == 0) return false;
    // Looking only at earlier rows still compares each pair once.
    for (std::size_t j = 0; j < i; ++j) {
      if (HashNames[i].name == HashNames[j].name) return false;
    }
  }
  return true;
}
static_assert(TableIsWellFormed());

}  // namespace

std::optional<Tool> FindTool(std::string_view name) {
  for (const Tool& tool : HashNames) {
    if (tool.name == name) return tool;
  }
  return std::nullopt;
}

std::optional<ToolChoice> ChooseTool(std::string_view own_name,
                                     std::optional<std::string_view> first_argument) {
  // The executable's name wins: run as md5sum, a first argument of sha1sum stays a path and taken
  // is 0.
  if (const std::optional<Tool> tool = FindTool(own_name)) return ToolChoice{*tool, 0};
  // Must come before the dereference below, which needs a value.
  if (!first_argument) return std::nullopt;
  if (const std::optional<Tool> tool = FindTool(*first_argument)) return ToolChoice{*tool, 1};
  return std::nullopt;
}

}  // namespace digest
