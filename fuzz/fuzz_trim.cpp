// White-space trimming: the result is a sub-range of the input whose ends
// are not white space, and everything cut off is white space.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "support/trim.h"
#include "text/utf8.h"
#include "text/white_space.h"

using digest::DecodeLastUtf8;
using digest::DecodeUtf8;
using digest::IsWhiteSpace;

namespace {

bool IsWhiteUnit(const digest::Utf8Unit& unit) {
  return unit.valid && IsWhiteSpace(unit.code_point);
}

// True when `text` is made only of white-space characters.
bool AllWhite(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const digest::Utf8Unit unit = DecodeUtf8(text, pos);
    if (!IsWhiteUnit(unit)) return false;
    pos += unit.length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string_view trimmed = digest::testing::TrimWhiteSpace(input);
  FUZZ_CHECK(trimmed.data() >= input.data() &&
             trimmed.data() + trimmed.size() <= input.data() + input.size());
  const std::size_t front = static_cast<std::size_t>(trimmed.data() - input.data());
  FUZZ_CHECK(AllWhite(input.substr(0, front)));
  if (trimmed.empty()) {
    FUZZ_CHECK(AllWhite(input));
    return 0;
  }
  FUZZ_CHECK(!IsWhiteUnit(DecodeUtf8(trimmed, 0)));
  FUZZ_CHECK(!IsWhiteUnit(DecodeLastUtf8(trimmed)));
  // The back is cut at a unit boundary of the forward reading.
  std::size_t pos = front;
  while (pos < front + trimmed.size()) pos += DecodeUtf8(input, pos).length;
  FUZZ_CHECK(pos == front + trimmed.size());
  FUZZ_CHECK(AllWhite(input.substr(pos)));
  FUZZ_CHECK(digest::testing::TrimWhiteSpace(trimmed) == trimmed);
  return 0;
}
