#include "text/white_space.h"

#include <cstdint>
#include <cstring>

#include "text/utf8.h"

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

// Sixteen bytes at once, in the compiler's portable vector types (SSE2 on
// x86-64, NEON on ARM): a long white run then costs about what the digest of
// other bytes does.
using Bytes16 = unsigned char __attribute__((vector_size(16)));

bool AllAsciiWhiteSpace16(const char* bytes) {
  Bytes16 v;
  std::memcpy(&v, bytes, sizeof v);
  const Bytes16 control = v - 0x09;  // 09-0D become 0-4, every other byte more
  const auto white = (v == 0x20) | (control < 5);
  std::uint64_t halves[2];
  std::memcpy(halves, &white, sizeof halves);
  return (halves[0] & halves[1]) == ~std::uint64_t{0};
}

// The length of the run of ASCII white-space bytes at the end of `text`.
std::size_t AsciiWhiteSpaceSuffix(std::string_view text) {
  std::size_t end = text.size();
  while (end >= 16 && AllAsciiWhiteSpace16(text.data() + end - 16)) end -= 16;
  while (end > 0 && IsAsciiWhiteSpace(text[end - 1])) --end;
  return text.size() - end;
}

}  // namespace

std::size_t LengthOfLeadingWhiteSpace(std::string_view text) {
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

std::size_t StartOfTrailingWhiteSpace(std::string_view text) {
  // Decoding backwards keeps the cost at the end, whatever the text's size.
  while (!text.empty()) {
    text.remove_suffix(AsciiWhiteSpaceSuffix(text));
    if (text.empty() || IsAscii(text.back())) break;
    const Utf8Unit unit = DecodeLastUtf8(text);
    if (!unit.valid || !IsWhiteSpace(unit.code_point)) break;
    text.remove_suffix(unit.length);
  }
  return text.size();
}

}  // namespace digest
