#include "text/pattern.h"

#include "text/utf8.h"

namespace digest {

bool HasMeta(std::string_view text) {
  return text.find_first_of(kMetaCharacters) != std::string_view::npos;
}

std::string EscapeForPattern(std::string_view name) {
  std::string pattern;
  pattern.reserve(name.size());
  for (const char c : name) {
    if (kMetaCharacters.find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

std::optional<std::string> LiteralOfPattern(std::string_view pattern) {
  std::string literal;
  literal.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '\\') {
      if (++i == pattern.size()) return std::nullopt;
    } else if (kMetaCharacters.find(pattern[i]) != std::string_view::npos) {
      return std::nullopt;
    }
    literal += pattern[i];
  }
  return literal;
}

namespace {

// Reads one item character inside brackets at `pos`, honouring a backslash
// escape. Fails on an unescaped "-" or "]", on the end of the level, and on
// a byte that begins no valid UTF-8 sequence.
bool ReadClassChar(std::string_view level, std::size_t& pos, char32_t& out) {
  if (pos >= level.size() || level[pos] == '-' || level[pos] == ']') return false;
  if (level[pos] == '\\') {
    ++pos;
    if (pos >= level.size()) return false;
  }
  const Utf8Unit unit = DecodeUtf8(level, pos);
  if (!unit.valid) return false;
  out = unit.code_point;
  pos += unit.length;
  return true;
}

}  // namespace

std::optional<LevelPattern> LevelPattern::Compile(std::string_view level) {
  LevelPattern pattern;
  auto literal = [&]() -> std::string& {
    if (pattern.tokens_.empty() || pattern.tokens_.back().kind != Token::kLiteral) {
      pattern.tokens_.push_back({Token::kLiteral, {}, 0, 0, false});
    }
    return pattern.tokens_.back().literal;
  };
  std::size_t pos = 0;
  while (pos < level.size()) {
    const char c = level[pos];
    if (c == '*') {
      // Several stars in a row act as one.
      if (pattern.tokens_.empty() || pattern.tokens_.back().kind != Token::kStar) {
        pattern.tokens_.push_back({Token::kStar, {}, 0, 0, false});
      }
      ++pos;
    } else if (c == '?') {
      pattern.tokens_.push_back({Token::kAnyChar, {}, 0, 0, false});
      ++pos;
    } else if (c == '\\') {
      if (pos + 1 >= level.size()) return std::nullopt;
      literal() += level[pos + 1];
      pos += 2;
    } else if (c == '[') {
      Token token{Token::kClass, {}, pattern.ranges_.size(), 0, false};
      ++pos;
      if (pos < level.size() && level[pos] == '^') {
        token.negated = true;
        ++pos;
      }
      for (;;) {
        if (pos < level.size() && level[pos] == ']' && token.range_count > 0) {
          ++pos;
          break;
        }
        Range range;
        if (!ReadClassChar(level, pos, range.low)) return std::nullopt;
        range.high = range.low;
        if (pos < level.size() && level[pos] == '-') {
          ++pos;
          if (!ReadClassChar(level, pos, range.high)) return std::nullopt;
        }
        pattern.ranges_.push_back(range);
        ++token.range_count;
      }
      pattern.tokens_.push_back(std::move(token));
    } else {
      literal() += c;
      ++pos;
    }
  }
  return pattern;
}

bool LevelPattern::MatchesAt(std::size_t index, std::string_view name, std::size_t& pos) const {
  const Token& token = tokens_[index];
  if (token.kind == Token::kLiteral) {
    if (name.substr(pos, token.literal.size()) != token.literal) return false;
    pos += token.literal.size();
    return true;
  }
  if (pos >= name.size()) return false;
  const Utf8Unit unit = DecodeUtf8(name, pos);
  pos += unit.length;
  if (token.kind == Token::kAnyChar) return true;
  // An invalid byte takes part as U+FFFD, the usual stand-in for it.
  bool listed = false;
  for (std::size_t i = 0; i < token.range_count && !listed; ++i) {
    const Range& range = ranges_[token.first_range + i];
    listed = range.low <= unit.code_point && unit.code_point <= range.high;
  }
  return listed != token.negated;
}

bool LevelPattern::Matches(std::string_view name) const {
  // Greedy matching with backtracking to the most recent star only: every
  // other token has a fixed extent, so an earlier star never needs to give
  // back what it took.
  std::size_t token = 0, pos = 0;
  std::size_t star_token = 0, star_end = 0;
  bool have_star = false;
  while (true) {
    if (token < tokens_.size() && tokens_[token].kind == Token::kStar) {
      have_star = true;
      star_token = ++token;
      star_end = pos;
      continue;
    }
    if (token == tokens_.size()) {
      if (pos == name.size()) return true;
    } else {
      std::size_t next = pos;
      if (MatchesAt(token, name, next)) {
        ++token;
        pos = next;
        continue;
      }
    }
    // Let the star take one more character and try again from there.
    if (!have_star || star_end >= name.size()) return false;
    star_end += DecodeUtf8(name, star_end).length;
    token = star_token;
    pos = star_end;
  }
}

}  // namespace digest
