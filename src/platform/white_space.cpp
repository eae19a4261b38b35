#include "platform/white_space.h"

#include "platform/utf8.h"

namespace digest {

bool IsWhiteSpace(char32_t c) {
  if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
  if (c < 0x85) return false;
  switch (c) {
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000: return true;
    default: return c >= 0x2000 && c <= 0x200A;
  }
}

namespace {

// A byte below 0x80 is a whole character, never part of a longer one: white
// runs, nearly always ASCII, need no decoding.
constexpr bool IsAscii(char byte) { return static_cast<unsigned char>(byte) < 0x80; }
constexpr bool IsAsciiWhiteSpace(char byte) {
  return byte == ' ' || (byte >= 0x09 && byte <= 0x0D);
}

}  // namespace

std::size_t LeadingWhiteSpace(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size()) {
    if (IsAscii(text[end])) {
      if (!IsAsciiWhiteSpace(text[end])) break;
      ++end;
      continue;
    }
    const Utf8Unit unit = DecodeUtf8(text, end);
    if (!unit.valid || !IsWhiteSpace(unit.code_point)) break;
    end += unit.length;
  }
  return end;
}

std::size_t TrailingWhiteSpace(std::string_view text) {
  // Decoding backwards keeps the cost at the end, whatever the text's size.
  while (!text.empty()) {
    if (IsAscii(text.back())) {
      if (!IsAsciiWhiteSpace(text.back())) break;
      text.remove_suffix(1);
      continue;
    }
    const Utf8Unit unit = DecodeLastUtf8(text);
    if (!unit.valid || !IsWhiteSpace(unit.code_point)) break;
    text.remove_suffix(unit.length);
  }
  return text.size();
}

}  // namespace digest
