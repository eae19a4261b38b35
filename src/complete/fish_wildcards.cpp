/*
 * Works out what fish can add after a typed word that holds wildcards. Each entry first gets the
 * rest of its name, unless the word ends in *. It is offered only if fish's matching stops at the
 * end of the typed text, where there is no final *, and the program reads the result as that entry
 * alone.
 */
#include "complete/fish_wildcards.h"

#include <algorithm>

#include "digest/file_list.h"
#include "text/path.h"
#include "text/pattern.h"
#include "text/utf8.h"

namespace digest {

std::optional<std::size_t> FishPrefixMatch(std::string_view pattern, std::string_view text) {
  const bool final_star = pattern.ends_with('*');
  if (final_star) pattern.remove_suffix(1);
  const std::size_t m = pattern.size();
  // Which prefixes of the pattern match text[0, i), for the next few i (a
  // ? takes a whole UTF-8 character, up to 4 bytes): time and memory grow
  // with the product and the pattern's length, however many * it holds.
  constexpr std::size_t kRows = 5;
  // The rows form a ring: the farthest write is 4 bytes ahead, so it never lands on the row being
  // read.
  std::vector<std::vector<char>> reach(kRows, std::vector<char>(m + 1, 0));
  reach[0][0] = 1;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    std::vector<char>& here = reach[i % kRows];
    // Ascending order lets a * that matches nothing pass on to p + 1 within this same row.
    for (std::size_t p = 0; p < m; ++p) {
      if (!here[p]) continue;
      const char c = pattern[p];
      if (c == '*') {
        here[p + 1] = 1;
        if (i < text.size()) reach[(i + 1) % kRows][p] = 1;
      } else if (i < text.size()) {
        const std::size_t length = c == '?' ? DecodeUtf8(text, i).length : 1;
        if (c == '?' || c == text[i]) reach[(i + length) % kRows][p + 1] = 1;
      }
    }
    // The first i to get here is the shortest: a?c on abcd gives 3.
    if (here[m]) return final_star ? text.size() : i;
    std::fill(here.begin(), here.end(), 0);
  }
  return std::nullopt;
}

std::vector<CompletionCandidate> FishAfterWildcards(const Site& site, const std::string& directory,
                                                    const std::vector<Entry>& entries) {
  std::vector<CompletionCandidate> candidates;
  const std::string typed = site.FishTyped();
  const std::string value = site.TypedValue();
  const std::string name = value.substr(value.rfind('/') + 1);
  const std::optional<LevelPattern> name_pattern = LevelPattern::Compile(name);
  for (const Entry& entry : entries) {
    const std::string suffix = entry.directory ? "/" : "";
    std::string added;
    if (!typed.ends_with('*')) {
      // What the typed name matches of the entry's; the rest, as a pattern.
      std::size_t matched = 0;
      // For r? and readme this stops at 2 and adds adme; a name that does not compile matches
      // nothing and drops the entry.
      while (matched <= entry.name.size() &&
             !(name_pattern && name_pattern->Matches(entry.name.substr(0, matched)))) {
        ++matched;
      }
      if (matched > entry.name.size()) continue;
      added = EscapeForPattern(entry.name.substr(matched)) + suffix;
    }
    const std::string candidate = typed + added;
    // With *? typed, the ? already matches the typed * and fish would stop at 1, not 2.
    if (FishPrefixMatch(typed, candidate).value_or(0) != typed.size() && !typed.ends_with('*')) {
      continue;
    }
    std::string read = value + added;
    if (entry.directory && read.ends_with('/')) read.pop_back();
    // With readme and roadme present, r?adme names both, so neither is offered.
    const std::vector<std::string> named = GetFileList({read});
    if (named.size() != 1 || CleanPath(named[0]) != CleanPath(directory + entry.name)) continue;
    candidates.push_back({candidate, entry.name + suffix, entry.directory});
  }
  return candidates;
}

}  // namespace digest
