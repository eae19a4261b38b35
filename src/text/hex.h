// Lower-case hexadecimal digits, as the digests and the quoted messages show
// them.
#pragma once

#include <cstddef>
#include <string>

namespace digest {

// Each byte as two digits, high half first: no separator, no prefix.
std::string HexEncode(const unsigned char* bytes, std::size_t size);

// Appends the low `digits` hex digits of `value`, most significant first.
void AppendHex(std::string& out, unsigned value, int digits);

}  // namespace digest
