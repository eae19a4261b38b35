// The characters shown as they are when text is quoted, as a table of
// ranges: printable.cpp searches it, and the tests walk it.
#pragma once

namespace digest {

struct CodePointRange {
  char32_t low;  // both ends included
  char32_t high;
};

// In order, each apart from the next.
inline constexpr CodePointRange kPrintableRanges[] = {
#include "text/printable_ranges.inc"
};

}  // namespace digest
