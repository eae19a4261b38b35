// The whole-buffer trimming rule that the streamed digest of standard input
// must agree with.
#pragma once

#include <string_view>

#include "text/white_space.h"

namespace digest::testing {

// What is left of `text` after removing white-space characters from both
// ends; a view of `text`.
inline std::string_view TrimWhiteSpace(std::string_view text) {
  text.remove_prefix(LengthOfLeadingWhiteSpace(text));
  return text.substr(0, StartOfTrailingWhiteSpace(text));
}

}  // namespace digest::testing
