// The one assertion of the fuzz targets: a property that fails aborts, and
// libFuzzer saves the input that made it fail.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void Check(bool condition, const char* property, int line) {
  if (condition) return;
  std::fprintf(stderr, "property failed at line %d: %s\n", line, property);
  std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(condition) ::fuzz::Check((condition), #condition, __LINE__)
