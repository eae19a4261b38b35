// Whether a character is shown as it is when text is quoted.
#pragma once

namespace digest {

// True when the code point is a letter, mark, number, punctuation or symbol
// (Unicode 15.0), or the ASCII space.
bool IsPrintable(char32_t code_point);

}  // namespace digest
