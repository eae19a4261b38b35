// The pattern matcher: pattern and name from the input, split at its first
// NUL byte. LevelPattern is compared with a plain recursive matcher that reads
// the pattern text directly, and checked for properties of every pattern.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "text/pattern.h"
#include "text/utf8.h"

using digest::DecodeUtf8;
using digest::HasMeta;
using digest::LevelPattern;
using digest::Utf8Unit;

namespace {

// One bracket expression of the reference: "[", an optional "^", items, "]".
struct Bracket {
  std::vector<std::pair<char32_t, char32_t>> ranges;
  bool negated = false;
  std::size_t end = 0;  // the position after its "]"
};

// Reads one item character: a "\" makes the next one ordinary; an unescaped
// "-" or "]", the end of the text and invalid UTF-8 are malformed.
std::optional<char32_t> ItemChar(std::string_view pattern, std::size_t& pos) {
  if (pos < pattern.size() && pattern[pos] == '\\')
    ++pos;
  else if (pos < pattern.size() && (pattern[pos] == '-' || pattern[pos] == ']'))
    return {};
  if (pos >= pattern.size()) return {};
  const Utf8Unit unit = DecodeUtf8(pattern, pos);
  if (!unit.valid) return {};
  pos += unit.length;
  return unit.code_point;
}

// The bracket expression that opens at `pos`; nullopt when it is malformed.
std::optional<Bracket> ReadBracket(std::string_view pattern, std::size_t pos) {
  Bracket bracket;
  ++pos;
  if (pos < pattern.size() && pattern[pos] == '^') {
    bracket.negated = true;
    ++pos;
  }
  while (bracket.ranges.empty() || pos >= pattern.size() || pattern[pos] != ']') {
    const std::optional<char32_t> low = ItemChar(pattern, pos);
    if (!low) return {};
    std::optional<char32_t> high = low;
    if (pos < pattern.size() && pattern[pos] == '-') high = ItemChar(pattern, ++pos);
    if (!high) return {};
    bracket.ranges.emplace_back(*low, *high);
  }
  bracket.end = pos + 1;
  return bracket;
}

bool WellFormed(std::string_view pattern) {
  for (std::size_t pos = 0; pos < pattern.size();) {
    if (pattern[pos] == '\\') {
      if (pos + 1 == pattern.size()) return false;
      pos += 2;
    } else if (pattern[pos] == '[') {
      const std::optional<Bracket> bracket = ReadBracket(pattern, pos);
      if (!bracket) return false;
      pos = bracket->end;
    } else {
      ++pos;
    }
  }
  return true;
}

class Reference {
 public:
  Reference(std::string_view pattern, std::string_view name)
      : pattern_(pattern), name_(name), memo_((pattern.size() + 1) * (name.size() + 1), kUnknown) {}

  // Whether name[n..] is produced by pattern[p..]. Memoized: stars over
  // long names would otherwise take exponential time.
  bool Match(std::size_t p, std::size_t n) {
    char& known = memo_[p * (name_.size() + 1) + n];
    if (known == kUnknown) known = Compute(p, n) ? kYes : kNo;
    return known == kYes;
  }

 private:
  static constexpr char kUnknown = 0, kYes = 1, kNo = 2;

  bool Compute(std::size_t p, std::size_t n) {
    if (p == pattern_.size()) return n == name_.size();
    const char c = pattern_[p];
    if (c == '*') {
      // The star takes nothing, or one more character and stays.
      return Match(p + 1, n) || (n < name_.size() && Match(p, n + DecodeUtf8(name_, n).length));
    }
    if (c == '\\') {
      return n < name_.size() && name_[n] == pattern_[p + 1] && Match(p + 2, n + 1);
    }
    if (c != '?' && c != '[') return n < name_.size() && name_[n] == c && Match(p + 1, n + 1);
    if (n == name_.size()) return false;
    const Utf8Unit unit = DecodeUtf8(name_, n);
    if (c == '?') return Match(p + 1, n + unit.length);
    const Bracket bracket = *ReadBracket(pattern_, p);
    bool listed = false;
    for (const auto& [low, high] : bracket.ranges) {
      listed = listed || (low <= unit.code_point && unit.code_point <= high);
    }
    return listed != bracket.negated && Match(bracket.end, n + unit.length);
  }

  std::string_view pattern_;
  std::string_view name_;
  std::vector<char> memo_;
};

// A pattern that matches exactly `text`: every byte escaped.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  std::string_view pattern = input.substr(0, split);
  std::string_view name = split == std::string_view::npos ? "" : input.substr(split + 1);
  // Levels never hold "/", and directory listings never give "" or "/".
  if (pattern.find('/') != std::string_view::npos || name.find('/') != std::string_view::npos ||
      name.empty()) {
    return 0;
  }

  const std::optional<LevelPattern> compiled = LevelPattern::Compile(pattern);
  FUZZ_CHECK(compiled.has_value() == WellFormed(pattern));
  if (compiled) FUZZ_CHECK(compiled->Matches(name) == Reference(pattern, name).Match(0, 0));
  if (!HasMeta(pattern)) {
    // Without meta characters a pattern is its own text.
    FUZZ_CHECK(compiled.has_value());
    FUZZ_CHECK(compiled->Matches(name) == (name == pattern));
  }

  const std::optional<LevelPattern> exact = LevelPattern::Compile(Escaped(name));
  FUZZ_CHECK(exact && exact->Matches(name));
  FUZZ_CHECK(LevelPattern::Compile("*")->Matches(name));
  // A star on either side of a well-formed pattern never loses a match.
  if (compiled && compiled->Matches(name)) {
    const std::optional<LevelPattern> wider =
        LevelPattern::Compile("*" + std::string(pattern) + "*");
    FUZZ_CHECK(wider && wider->Matches(name));
  }
  return 0;
}
