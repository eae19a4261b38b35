#include "complete/fish_match.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "text/utf8.h"

namespace digest {

std::optional<std::size_t> FishPrefixMatch(std::string_view pattern, std::string_view text) {
  // The pattern's characters, each a wildcard or (escaped, or any other)
  // one to match as it is.
  std::vector<std::pair<char, bool>> tokens;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const bool escaped = pattern[i] == '\\' && i + 1 < pattern.size();
    if (escaped) ++i;
    tokens.push_back({pattern[i], !escaped && (pattern[i] == '*' || pattern[i] == '?')});
  }
  const bool final_star = !tokens.empty() && tokens.back() == std::pair{'*', true};
  if (final_star) tokens.pop_back();
  const std::size_t m = tokens.size();
  // Which prefixes of the pattern match text[0, i), for the next few i (a
  // ? takes a whole UTF-8 character, up to 4 bytes): time and memory grow
  // with the product and the pattern's length, however many * it holds.
  constexpr std::size_t kRows = 5;
  std::vector<std::vector<char>> reach(kRows, std::vector<char>(m + 1, 0));
  reach[0][0] = 1;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    std::vector<char>& here = reach[i % kRows];
    for (std::size_t p = 0; p < m; ++p) {
      if (!here[p]) continue;
      const auto [c, wild] = tokens[p];
      if (wild && c == '*') {
        here[p + 1] = 1;
        if (i < text.size()) reach[(i + 1) % kRows][p] = 1;
      } else if (i < text.size()) {
        const std::size_t length = wild ? DecodeUtf8(text, i).length : 1;
        if (wild || c == text[i]) reach[(i + length) % kRows][p + 1] = 1;
      }
    }
    if (here[m]) return final_star ? text.size() : i;
    std::fill(here.begin(), here.end(), 0);
  }
  return std::nullopt;
}

}  // namespace digest
