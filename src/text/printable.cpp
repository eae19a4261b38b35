#include "text/printable.h"

#include <algorithm>
#include <iterator>

namespace digest {
namespace {

struct Range {
  char32_t low;
  char32_t high;
};

constexpr Range kPrintable[] = {
#include "text/printable_ranges.inc"
};

// The binary search below needs the ranges in order, each well-formed and
// apart from the next.
constexpr bool SortedAndDisjoint() {
  for (std::size_t i = 0; i < std::size(kPrintable); ++i) {
    if (kPrintable[i].low > kPrintable[i].high) return false;
    if (i > 0 && kPrintable[i - 1].high >= kPrintable[i].low) return false;
  }
  return true;
}
static_assert(SortedAndDisjoint(), "printable_ranges.inc must be sorted and free of overlaps");

}  // namespace

bool IsPrintable(char32_t c) {
  if (c == 0x20) return true;
  // First range whose upper end is not below c.
  const Range* it =
      std::lower_bound(std::begin(kPrintable), std::end(kPrintable), c,
                       [](const Range& range, char32_t value) { return range.high < value; });
  return it != std::end(kPrintable) && it->low <= c;
}

}  // namespace digest
