#include "platform/utf8.h"

namespace digest {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

constexpr Utf8Unit Invalid() { return {kReplacementCharacter, 1, false}; }

}  // namespace

Utf8Unit DecodeUtf8(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const std::size_t available = text.size() - pos;
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1, true};

  std::size_t length;
  char32_t code_point;
  // The bounds of the second byte exclude overlong forms, surrogates and
  // values above U+10FFFF (RFC 3629, section 4).
  unsigned char second_low = 0x80, second_high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
    if (lead == 0xE0) second_low = 0xA0;
    if (lead == 0xED) second_high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
    if (lead == 0xF0) second_low = 0x90;
    if (lead == 0xF4) second_high = 0x8F;
  } else {
    return Invalid();
  }
  if (available < length) return Invalid();
  if (byte(1) < second_low || byte(1) > second_high) return Invalid();
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsContinuation(byte(i))) return Invalid();
    code_point = (code_point << 6) | (byte(i) & 0x3F);
  }
  return {code_point, length, true};
}

Utf8Unit DecodeLastUtf8(std::string_view text) {
  // A valid sequence ending here starts at the nearest non-continuation byte
  // at most three bytes back; anything else makes the last byte a unit alone.
  const std::size_t end = text.size();
  std::size_t start = end - 1;
  const std::size_t limit = end >= 4 ? end - 4 : 0;
  while (start > limit && IsContinuation(static_cast<unsigned char>(text[start]))) {
    --start;
  }
  const Utf8Unit unit = DecodeUtf8(text, start);
  if (unit.valid && start + unit.length == end) return unit;
  return Invalid();
}

}  // namespace digest
