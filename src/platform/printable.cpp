#include "platform/printable.h"

#include <algorithm>
#include <iterator>

namespace digest {
namespace {

struct Range {
  char32_t low;
  char32_t high;
};

constexpr Range kPrintable[] = {
#include "platform/printable_ranges.inc"
};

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
