// Strict UTF-8 decoding (RFC 3629), one unit at a time.
#pragma once

#include <cstddef>
#include <string_view>

namespace digest {

// One step of decoding: either a valid character or a single byte that does
// not begin a valid sequence at that point.
struct Utf8Unit {
  char32_t code_point;  // U+FFFD for an invalid byte
  std::size_t length;   // 1 to 4; 1 for an invalid byte
  bool valid;
};

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the unit that starts at `text[pos]`; `pos` must be < text.size().
// Overlong forms, surrogates, values above U+10FFFF, truncated sequences and
// stray continuation bytes all give an invalid one-byte unit.
Utf8Unit DecodeUtf8(std::string_view text, std::size_t pos);

// Decodes the unit that ends at the last byte of `text` (which must not be
// empty), giving the same unit as a forward reading of the whole text would.
Utf8Unit DecodeLastUtf8(std::string_view text);

// The number of bytes at the end of `text`, 0 to 3, that begin a valid
// sequence but stop before it is complete. They may still become one
// character when more bytes follow; every unit before them is settled.
std::size_t IncompleteUtf8Tail(std::string_view text);

}  // namespace digest
