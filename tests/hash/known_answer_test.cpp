// Published known answers (RFC 1321, FIPS 180-4 and FIPS 202 examples) for
// the empty message, "abc", the 448-bit message and a million "a".
#include <gtest/gtest.h>

#include <string>

#include "hash/hasher.h"
#include "hash/keccak_test_helper.h"
#include "support/known_answers.h"
#include "support/str_hash.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

using testing::k448Bits;
using testing::kAnswers;
using testing::kMillionA;
using testing::KnownAnswers;
using testing::StrHash;

// Fed in uneven pieces, reused, and cloned half-way.
void IncrementalReusableAndClonable(const Hasher& fresh, const KnownAnswers& a) {
  std::optional<Hasher> hasher = fresh;
  std::optional<Hasher> clone;
  for (std::size_t offset = 0; offset < kMillionA.size();) {
    const std::size_t piece = std::min<std::size_t>(offset % 9973 + 1, kMillionA.size() - offset);
    hasher->Update(kMillionA.data() + offset, piece);
    offset += piece;
    if (!clone && offset >= kMillionA.size() / 2) {
      clone = *hasher;
      clone->Update(kMillionA.data() + offset, kMillionA.size() - offset);
    }
  }
  EXPECT_EQ(hasher->FinishHex(), a.million_a);
  EXPECT_EQ(clone->FinishHex(), a.million_a);
  hasher->Restart();
  hasher->Update("abc", 3);
  EXPECT_EQ(hasher->FinishHex(), a.abc);
  // The clone keeps its own algorithm after its original is gone.
  hasher.reset();
  clone->Restart();
  EXPECT_EQ(clone->FinishHex(), a.empty);
}

class KnownAnswerTest : public ::testing::TestWithParam<KnownAnswers> {};

TEST_P(KnownAnswerTest, StrHashGivesThePublishedDigests) {
  const KnownAnswers& a = GetParam();
  const Tool tool = *FindTool(a.tool);
  for (const KeccakVariant& keccak : KeccakVariantsFor(tool.algorithm)) {
    const ScopedKeccakVariant use(keccak);
    SCOPED_TRACE(keccak.name);
    EXPECT_EQ(StrHash(tool, ""), a.empty);
    EXPECT_EQ(StrHash(tool, "abc"), a.abc);
    EXPECT_EQ(StrHash(tool, k448Bits), a.bits448);
    EXPECT_EQ(StrHash(tool, kMillionA), a.million_a);
  }
}

// The same message fed in uneven pieces, with the hasher reused, must give
// the same digest as in one piece; a clone goes on from where it was made.
TEST_P(KnownAnswerTest, HasherIsIncrementalReusableAndClonable) {
  const KnownAnswers& a = GetParam();
  const Tool tool = *FindTool(a.tool);
  for (const KeccakVariant& keccak : KeccakVariantsFor(tool.algorithm)) {
    const ScopedKeccakVariant use(keccak);
    SCOPED_TRACE(keccak.name);
    IncrementalReusableAndClonable(Hasher(tool.algorithm, tool.digest_length), a);
  }
}

INSTANTIATE_TEST_SUITE_P(AllTools, KnownAnswerTest, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.tool); });

}  // namespace
}  // namespace digest
