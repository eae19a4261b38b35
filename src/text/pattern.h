// File-name patterns: "*", "?", bracket expressions and backslash escapes,
// matched against one path element at a time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace digest {

// The four bytes that make a path argument a pattern.
inline constexpr std::string_view kMetaCharacters = "*?[\\";

// True when `text` holds any of the meta characters.
bool HasMeta(std::string_view text);

// The pattern that matches exactly `name` and no other name: each meta
// character behind a backslash.
std::string EscapeForPattern(std::string_view name);

// The one name that `pattern` matches when it holds meta characters only
// behind a backslash: the text with each backslash escape undone. nullopt
// when it holds any other meta character, or ends in a lone backslash.
std::optional<std::string> LiteralOfPattern(std::string_view pattern);

// One level of a pattern (the text between two "/"), checked and ready to
// match names.
class LevelPattern {
 public:
  // nullopt for a malformed level: an unclosed or empty bracket expression, an
  // unescaped "-" starting an item, a range without its second end, a byte
  // inside brackets that begins no valid UTF-8 sequence, or a trailing "\".
  static std::optional<LevelPattern> Compile(std::string_view level);

  // True when the whole of `name` is produced by the whole level.
  bool Matches(std::string_view name) const;

 private:
  struct Token;
  struct Range {
    char32_t low;
    char32_t high;
  };

  bool MatchesAt(std::size_t token, std::string_view name, std::size_t& pos) const;

  std::vector<Token> tokens_;
  std::vector<Range> ranges_;  // the items of every bracket expression
};

struct LevelPattern::Token {
  enum Kind { kStar, kAnyChar, kClass, kLiteral } kind;
  // kLiteral: the bytes; kClass: a slice of ranges_.
  std::string literal;
  std::size_t first_range = 0;
  std::size_t range_count = 0;
  bool negated = false;
};

}  // namespace digest
