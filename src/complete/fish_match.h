// How fish matches a word that holds wildcards against a candidate, which
// its writing of candidates after such a word follows (fish.cpp).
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
