// The Unicode White_Space property and trimming by it over UTF-8 text.
#pragma once

#include <string_view>

namespace digest {

// True for the 25 code points with the White_Space property.
bool IsWhiteSpace(char32_t code_point);

// The sub-range of `text` left after removing white-space characters from
// both ends. Bytes that are not valid UTF-8 are never white space. The result
// views `text`; nothing is copied.
std::string_view TrimWhiteSpace(std::string_view text);

}  // namespace digest
