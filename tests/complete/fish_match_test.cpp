#include "complete/fish_match.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace digest {
namespace {

struct PrefixCase {
  std::string pattern, text;
  std::optional<std::size_t> length;
};

TEST(FishPrefixMatchTest, ShortestPrefixTheWildcardsMatch) {
  const PrefixCase cases[] = {
      {"", "abc", 0},
      {"ab", "abc", 2},
      {"ab", "ba", std::nullopt},
      {"a?c", "abcd", 3},
      {"?", "\xc3\xa9x", 2},  // one character, two bytes
      {"a*c", "abcbc", 3},    // the first c, not the last
      {"a*", "abc", 3},       // a final * takes the rest
      {"*", "", 0},
      {"x*", "abc", std::nullopt},
      {"a**b", "ab", 2},
      {"*?", "", std::nullopt},
      // A backslash makes the character after it match itself alone.
      {"d\\*ir/in", "d*ir/inner.txt", 7},
      {"d\\*ir/in", "dXir/inner.txt", std::nullopt},
      {"a\\?", "a?b", 2},
      {"a\\?", "ab", std::nullopt},
      {"a\\\\*", "a\\bc", 4},  // an escaped backslash, then a final *
  };
  for (const PrefixCase& c : cases) {
    EXPECT_EQ(FishPrefixMatch(c.pattern, c.text), c.length) << c.pattern << " " << c.text;
  }
}

// Many stars against a long text that nearly matches: bounded by the
// product of the lengths, where trying each split in turn would not end.
TEST(FishPrefixMatchTest, ManyStarsStayLinearInEachLength) {
  const std::string pattern = std::string(40, '*') + "b";
  EXPECT_EQ(FishPrefixMatch(pattern + "c", std::string(4000, 'a') + "b"), std::nullopt);
  EXPECT_EQ(FishPrefixMatch(pattern, std::string(4000, 'a') + "b"), 4001u);
}

}  // namespace
}  // namespace digest
