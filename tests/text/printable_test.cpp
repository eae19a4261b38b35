#include "text/printable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>

#include "text/printable_ranges.h"

namespace digest {
namespace {

std::string Hex(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// Both ends of every range of the generated table are printable, and what
// lies just outside is not: the lookup loses no first or last character.
TEST(PrintableTest, EveryRangeFromItsFirstToItsLastCharacter) {
  for (std::size_t i = 0; i < std::size(kPrintableRanges); ++i) {
    const CodePointRange& range = kPrintableRanges[i];
    EXPECT_TRUE(IsPrintable(range.low)) << Hex(range.low);
    EXPECT_TRUE(IsPrintable(range.high)) << Hex(range.high);
    EXPECT_TRUE(IsPrintable(range.low + (range.high - range.low) / 2)) << Hex(range.low);
    if (range.low - 1 != 0x20 && (i == 0 || kPrintableRanges[i - 1].high != range.low - 1)) {
      EXPECT_FALSE(IsPrintable(range.low - 1)) << Hex(range.low - 1);
    }
    if (i + 1 == std::size(kPrintableRanges) || kPrintableRanges[i + 1].low != range.high + 1) {
      EXPECT_FALSE(IsPrintable(range.high + 1)) << Hex(range.high + 1);
    }
  }
  // The ASCII space is printable; other white space and controls are not.
  EXPECT_TRUE(IsPrintable(U' '));
  for (const char32_t c : {U'\0', U'\t', U'\n', char32_t{0x7F}, char32_t{0x85}, char32_t{0xA0},
                           char32_t{0x2028}, char32_t{0x10FFFF}}) {
    EXPECT_FALSE(IsPrintable(c)) << Hex(c);
  }
}

}  // namespace
}  // namespace digest
