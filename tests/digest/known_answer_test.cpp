// Published known answers (RFC 1321, FIPS 180-4 and FIPS 202 examples) for
// the empty message, "abc", the 448-bit message and a million "a".
#include <gtest/gtest.h>

#include <string>

#include "digest/hasher.h"
#include "digest/str_hash.h"
#include "support/known_answers.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

using testing::k448Bits;
using testing::kAnswers;
using testing::kMillionA;
using testing::KnownAnswers;

class KnownAnswerTest : public ::testing::TestWithParam<KnownAnswers> {};

TEST_P(KnownAnswerTest, StrHashGivesThePublishedDigests) {
  const KnownAnswers& a = GetParam();
  EXPECT_EQ(StrHash(a.tool, ""), a.empty);
  EXPECT_EQ(StrHash(a.tool, "abc"), a.abc);
  EXPECT_EQ(StrHash(a.tool, k448Bits), a.bits448);
  EXPECT_EQ(StrHash(a.tool, kMillionA), a.million_a);
}

// The same message fed in uneven pieces, with the hasher reused, must give
// the same digest as in one piece.
TEST_P(KnownAnswerTest, HasherIsIncrementalAndReusable) {
  const KnownAnswers& a = GetParam();
  Hasher hasher(*AlgorithmOf(a.tool));
  ASSERT_TRUE(hasher.ok());
  for (std::size_t offset = 0; offset < kMillionA.size();) {
    const std::size_t piece = std::min<std::size_t>(offset % 9973 + 1, kMillionA.size() - offset);
    ASSERT_TRUE(hasher.Update(kMillionA.data() + offset, piece));
    offset += piece;
  }
  EXPECT_EQ(hasher.FinishHex(), a.million_a);
  ASSERT_TRUE(hasher.Reset());
  ASSERT_TRUE(hasher.Update("abc", 3));
  EXPECT_EQ(hasher.FinishHex(), a.abc);
}

INSTANTIATE_TEST_SUITE_P(AllTools, KnownAnswerTest, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.tool); });

TEST(StrHashTest, NameOutsideTheTableGivesNothing) {
  EXPECT_EQ(StrHash("MD5SUM", "abc"), "");
  EXPECT_EQ(StrHash("sha224sum", "abc"), "");
}

TEST(HexEncodeTest, HighHalfFirstLowerCase) {
  const unsigned char bytes[] = {0x00, 0x0f, 0xa5, 0xff};
  EXPECT_EQ(HexEncode(bytes, 4), "000fa5ff");
  EXPECT_EQ(HexEncode(bytes, 0), "");
}

}  // namespace
}  // namespace digest
