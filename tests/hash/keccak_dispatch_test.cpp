// The variant chosen for this machine is the fastest it runs: asked of the
// processor here through the compiler's own feature test, apart from the
// program's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "hash/keccak_variants.h"
#include "support/known_answers.h"
#include "support/process.h"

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

// The program on a processor without BMI1 and BMI2 (qemu's baseline
// x86-64, where qemu-user is installed): its chooser asks the processor,
// and each SHA-3 tool gives FIPS 202's digest of "abc".
TEST(KeccakDispatchTest, ProgramOnAProcessorWithoutBmi2RunsThePortableVariant) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "one variant on this architecture";
#else
  if (testing::ProgramEmulated()) GTEST_SKIP() << "the program runs under an emulator already";
  if (testing::kAddressSanitizer) GTEST_SKIP() << "the sanitizer's shadow memory does not fit qemu";
  const char* qemu = "/usr/bin/qemu-x86_64";
  if (access(qemu, X_OK) != 0) GTEST_SKIP() << "no qemu-x86_64 (Debian package qemu-user)";
  for (const testing::KnownAnswers& answers : testing::kAnswers) {
    if (!std::string_view(answers.tool).starts_with("sha3sum")) continue;
    testing::Invocation inv;
    inv.executable = qemu;
    inv.argv = {"qemu-x86_64", "-cpu", "qemu64", DIGEST_EXECUTABLE, answers.tool};
    inv.input = "abc";
    const testing::Outcome outcome = testing::Run(inv);
    EXPECT_EQ(outcome.out, std::string(answers.abc) + "\n") << answers.tool;
    EXPECT_EQ(outcome.status, 0) << answers.tool << ": " << outcome.err;
  }
#endif
}

}  // namespace
}  // namespace digest
