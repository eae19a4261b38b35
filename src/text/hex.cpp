/*
 * Turns bytes and integers into hex text, using four bits at a time as an index into one digit
 * table.
 */
#include "text/hex.h"

namespace digest {
namespace {

constexpr char kDigits[] = "0123456789abcdef";

}  // namespace

std::string HexEncode(const unsigned char* bytes, std::size_t size) {
  std::string out(size * 2, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 0xF];
  }
  return out;
}

void AppendHex(std::string& out, unsigned value, int digits) {
  // Two digits use shifts 4 and 0, so 0x1B gives "1b".
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
    out += kDigits[(value >> shift) & 0xF];
  }
}

}  // namespace digest
