/*
 * Runs a table of pattern and name pairs through LevelPattern and compares each outcome with the
 * expected one. Compiling and matching are folded into one three-way result, so a pattern that is
 * rejected can't pass for one that merely fails to match. A separate test checks HasMeta on short
 * strings without compiling them.
 */
#include "text/pattern.h"

#include <gtest/gtest.h>

#include <string>

namespace digest {
namespace {

enum Expect { kMatch, kNoMatch, kMalformed };

// Compilation sees only the pattern, so a malformed one gives kMalformed whatever the name is:
// "x*[" against "abc" does so although the leading x could never match. An empty pattern still
// compiles, and matches the empty name.
Expect Match(const std::string& pattern, const std::string& name) {
  const std::optional<LevelPattern> compiled = LevelPattern::Compile(pattern);
  // Must come before the dereference below, which is undefined on an empty optional.
  if (!compiled) return kMalformed;
  return compiled->Matches(name) ? kMatch : kNoMatch;
}

struct Case {
  std::string pattern;
  std::string name;
  Expect expect;
};

// Backslashes are doubled by C++, so "\\*" is the two bytes \* and matches only a star. A literal
// is split after a hex escape when the next character is a hex digit, as in "\xac" "c", or the
// escape would swallow it.
const Case kCases[] = {
    // Literals: whole name, exact bytes, case-sensitive.
    {"abc", "abc", kMatch},
    {"abc", "ABC", kNoMatch},
    {"abc", "abcd", kNoMatch},
    {"]^-!", "]^-!", kMatch},
    // Star: any run, empty included; leading dots get no special treatment.
    {"*", "abc", kMatch},
    {"*", ".profile", kMatch},
    {"*.txt", "a.txt", kMatch},
    {"*.txt", ".txt", kMatch},
    {"*.txt", "a.txt.bak", kNoMatch},
    {"a*c", "abbbc", kMatch},
    {"a*b*c", "aXbYbZc", kMatch},
    {"a**c", "ac", kMatch},
    {"*a*a*a*a*b", std::string(60, 'a'), kNoMatch},
    {"*ab", "aab", kMatch},
    // Question mark: one UTF-8 character, or one invalid byte.
    {"?", "a", kMatch},
    {"?", "\xc3\xa9", kMatch},
    {"??", "\xc3\xa9", kNoMatch},
    {"?", "\xff", kMatch},
    {"a?c",
     "a\xe2\x82\xac"
     "c",
     kMatch},
    {"?", "", kNoMatch},
    {"*??", "\xe2\x82\xac", kNoMatch},
    // Bracket expressions.
    {"[abc]", "b", kMatch},
    {"[abc]", "d", kNoMatch},
    {"[^abc]", "d", kMatch},
    {"[^abc]", "a", kNoMatch},
    {"[!a]", "!", kMatch},  // "!" is an ordinary item
    {"[!a]", "b", kNoMatch},
    {"[^^]", "^", kNoMatch},
    {"[a^]", "^", kMatch},
    {"[a-c]", "b", kMatch},
    {"[a-c]", "d", kNoMatch},
    {"[c-a]", "b", kNoMatch},  // reversed range matches nothing
    {"[c-a]", "c", kNoMatch},
    {"[\xce\xb1-\xcf\x89]", "\xce\xbb", kMatch},  // Greek alpha..omega, lambda
    {"[a-c]", "\xce\xbb", kNoMatch},
    {"[\\]]", "]", kMatch},
    {"[\\-]", "-", kMatch},
    {"[a\\-z]", "-", kMatch},
    {"[a\\-z]", "b", kNoMatch},
    {"[*?[]", "[", kMatch},
    {"[*?[]", "a", kNoMatch},
    {"[^a]", "\xff", kMatch},
    {"[a]", "\xff", kNoMatch},
    {"x[1].txt", "x1.txt", kMatch},
    {"x[1].txt", "x[1].txt", kNoMatch},
    {"x[[]1].txt", "x[1].txt", kMatch},
    {"x\\[1].txt", "x[1].txt", kMatch},
    // Backslash outside brackets: the next byte matches itself.
    {"\\*", "*", kMatch},
    {"\\*", "a", kNoMatch},
    {"\\a", "a", kMatch},
    {"a\\\\b", "a\\b", kMatch},
    {"", "", kMatch},
    // Malformed levels.
    {"[", "[", kMalformed},
    {"[a", "a", kMalformed},
    {"a[", "a", kMalformed},
    {"[]", "]", kMalformed},
    {"[^]", "a", kMalformed},
    {"[]a]", "a", kMalformed},
    {"file[1-]", "file1", kMalformed},
    {"[-a]", "a", kMalformed},
    {"[a-b-c]", "a", kMalformed},
    {"[a-\\", "a", kMalformed},
    {"abc\\", "abc", kMalformed},
    {"[\xff]", "\xff", kMalformed},
    {"[\xc3]", "a", kMalformed},
    {"*[", "abc", kMalformed},  // malformed even where matching fails first
    {"x*[", "abc", kMalformed},
};

TEST(PatternTest, MatchesNamesByTheRules) {
  for (const Case& c : kCases) {
    // A failure doesn't stop the loop, so the remaining cases still run. PrintToString escapes
    // bytes such as \xff, which keeps the message readable.
    EXPECT_EQ(Match(c.pattern, c.name), c.expect)
        << ::testing::PrintToString(c.pattern) << " vs " << ::testing::PrintToString(c.name);
  }
}

TEST(PatternTest, MetaCharactersAreExactlyFour) {
  // A pattern needn't be well formed to count: "[" has a meta character, yet the table above
  // expects it to be malformed.
  for (const char* text : {"*", "a?", "[", "\\"}) EXPECT_TRUE(HasMeta(text)) << text;
  // These include ], ^ and -, which have a special role only inside brackets.
  for (const char* text : {"]", "^", "-", "!", "{a,b}", "~", "plain.txt", ""}) {
    EXPECT_FALSE(HasMeta(text)) << text;
  }
}

}  // namespace
}  // namespace digest
