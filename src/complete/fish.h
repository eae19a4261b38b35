// fish's writing. fish keeps what was typed and adds the rest of a
// candidate that begins with the typed word as it reads it, otherwise it
// puts the candidate in the word's place, escaping every ~ and $. Where the
// typed word holds a ? or a *, fish matches candidates against it with
// each of those a wildcard, escaped or quoted as they may be, and adds to
// what was typed the rest of a candidate after the part matched (after a
// final *, nothing).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace digest {

// The length of the shortest prefix of `text` that the glob `pattern` (with
// fish's wildcards: ? one character, * any run) matches; a * at its end
// takes all of `text`. nullopt where no prefix matches.
std::optional<std::size_t> FishPrefixMatch(std::string_view pattern, std::string_view text);

}  // namespace digest
