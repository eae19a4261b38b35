#include "text/printable.h"

#include <algorithm>
#include <iterator>

#include "text/printable_ranges.h"

namespace digest {
namespace {

// The binary search below needs the ranges in order, each well-formed and
// apart from the next.
constexpr bool SortedAndDisjoint() {
  for (std::size_t i = 0; i < std::size(kPrintableRanges); ++i) {
    if (kPrintableRanges[i].low > kPrintableRanges[i].high) return false;
    if (i > 0 && kPrintableRanges[i - 1].high >= kPrintableRanges[i].low) return false;
  }
  return true;
}
static_assert(SortedAndDisjoint(), "printable_ranges.inc must be sorted and free of overlaps");

}  // namespace

bool IsPrintable(char32_t c) {
  if (c == 0x20) return true;
  // First range whose upper end is not below c.
  const CodePointRange* it = std::lower_bound(
      std::begin(kPrintableRanges), std::end(kPrintableRanges), c,
      [](const CodePointRange& range, char32_t value) { return range.high < value; });
  return it != std::end(kPrintableRanges) && it->low <= c;
}

}  // namespace digest
