// fish where the typed word holds a ? or a *: fish matches candidates
// against it with each of those a wildcard, escaped or quoted as they may
// be, and adds to what was typed the rest of a candidate after the part
// matched (after a final *, nothing).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "complete/completion.h"
#include "complete/directory_entries.h"
#include "complete/site.h"

namespace digest {

// The length of the shortest prefix of `text` that the glob `pattern` (with
// fish's wildcards: ? one character, * any run) matches; a * at its end
// takes all of `text`. nullopt where no prefix matches.
std::optional<std::size_t> FishPrefixMatch(std::string_view pattern, std::string_view text);

// The candidates among `entries` of `directory` (as the program reads it)
// for the word at `site`. The typed text stays, and the program reads its
// ? and * as wildcards too: an entry is offered only where what it then
// reads names that entry and no other.
std::vector<CompletionCandidate> FishAfterWildcards(const Site& site, const std::string& directory,
                                                    const std::vector<Entry>& entries);

}  // namespace digest
