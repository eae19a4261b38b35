// The pattern matcher: pattern and name from the input, split at its first
// NUL byte. Checks properties that hold for every pattern.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/pattern.h"

using digest::HasMeta;
using digest::LevelPattern;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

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
  if (!HasMeta(pattern)) {
    // Without meta characters a pattern is its own text.
    Check(compiled.has_value());
    Check(compiled->Matches(name) == (name == pattern));
  }
  if (compiled) compiled->Matches(name);

  const std::optional<LevelPattern> exact = LevelPattern::Compile(Escaped(name));
  Check(exact && exact->Matches(name));
  const std::optional<LevelPattern> star = LevelPattern::Compile("*");
  Check(star->Matches(name));
  // A star on either side of a well-formed pattern never loses a match.
  if (compiled && compiled->Matches(name)) {
    const std::optional<LevelPattern> wider =
        LevelPattern::Compile("*" + std::string(pattern) + "*");
    Check(wider && wider->Matches(name));
  }
  return 0;
}
