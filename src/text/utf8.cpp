#include "text/utf8.h"

namespace digest {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

constexpr Utf8Unit Invalid() { return {kReplacementCharacter, 1, false}; }

// What a first byte allows: the length of the sequence it begins (0 when it
// begins none) and the range of the second byte. The bounds of the second
// byte exclude overlong forms, surrogates and values above U+10FFFF
// (RFC 3629, section 4).
struct Lead {
  std::size_t length = 0;
  unsigned char second_low = 0x80, second_high = 0xBF;
};

Lead ReadLead(unsigned char byte) {
  Lead lead;
  if (byte >= 0xC2 && byte <= 0xDF) {
    lead.length = 2;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    lead.length = 3;
    if (byte == 0xE0) lead.second_low = 0xA0;
    if (byte == 0xED) lead.second_high = 0x9F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    lead.length = 4;
    if (byte == 0xF0) lead.second_low = 0x90;
    if (byte == 0xF4) lead.second_high = 0x8F;
  }
  return lead;
}

// True when the `count` bytes at `bytes` (count >= 1, bytes[0] the lead)
// can begin a valid sequence of `lead`.
bool FitsSoFar(const Lead& lead, const unsigned char* bytes, std::size_t count) {
  if (count > 1 && (bytes[1] < lead.second_low || bytes[1] > lead.second_high)) return false;
  for (std::size_t i = 2; i < count; ++i) {
    if (!IsContinuation(bytes[i])) return false;
  }
  return true;
}

}  // namespace

Utf8Unit DecodeUtf8(std::string_view text, std::size_t pos) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + pos;
  if (bytes[0] < 0x80) return {bytes[0], 1, true};
  const Lead lead = ReadLead(bytes[0]);
  if (lead.length == 0 || text.size() - pos < lead.length) return Invalid();
  if (!FitsSoFar(lead, bytes, lead.length)) return Invalid();
  // The lead keeps 7 - length bits; each continuation byte adds six.
  char32_t code_point = bytes[0] & (0x7F >> lead.length);
  for (std::size_t i = 1; i < lead.length; ++i) code_point = (code_point << 6) | (bytes[i] & 0x3F);
  return {code_point, lead.length, true};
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

std::size_t IncompleteUtf8Tail(std::string_view text) {
  // Only the last byte that is no continuation byte can begin a sequence
  // that is still open at the end.
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const unsigned char* start = bytes + text.size() - back;
    if (IsContinuation(*start)) continue;
    const Lead lead = ReadLead(*start);
    return lead.length > back && FitsSoFar(lead, start, back) ? back : 0;
  }
  return 0;
}

}  // namespace digest
