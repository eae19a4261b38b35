// The Unicode White_Space property and the white runs at the ends of UTF-8
// text.
// Bytes that are not valid UTF-8 are never white space.
#pragma once

#include <cstddef>
#include <string_view>

namespace digest {

// True for the 25 code points with the White_Space property.
bool IsWhiteSpace(char32_t code_point);

// The length of the run of white-space characters at the start of `text`.
std::size_t LengthOfLeadingWhiteSpace(std::string_view text);

// Where the run of white-space characters at the end of `text` begins
// (text.size() when there is none). `text` must begin at a character
// boundary; decoding backwards then cuts where a forward reading would.
std::size_t StartOfTrailingWhiteSpace(std::string_view text);

}  // namespace digest
