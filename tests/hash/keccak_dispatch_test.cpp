// The variant chosen for this machine is the fastest it runs: asked of the
// processor here through the compiler's own feature test, apart from the
// program's.
#include <gtest/gtest.h>

#include <string>

#include "hash/keccak_variants.h"

namespace digest {
namespace {

TEST(KeccakDispatchTest, TheFastestVariantThisProcessorRunsIsChosen) {
  std::string expected = "portable";
#if defined(__x86_64__)
  // Where the emulator's baseline CPU (the x86_64-baseline lane) lacks them,
  // the portable variant.
  if (__builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2")) expected = "bmi2";
#endif
  EXPECT_EQ(ChosenKeccakVariant().name, expected);
}

}  // namespace
}  // namespace digest
