#include "tools/hash_names.h"

#include <gtest/gtest.h>

#include <string>

#include "digest/str_hash.h"

namespace digest {
namespace {

TEST(HashNamesTest, FindsEachNameAtItsIndex) {
  EXPECT_EQ(FindTool("md5sum"), 0u);
  EXPECT_EQ(FindTool("sha256sum"), 2u);
  EXPECT_EQ(FindTool("sha3sum512"), 8u);
}

TEST(HashNamesTest, OnlyExactBytesMatch) {
  for (const char* name : {"MD5SUM", "Md5sum", " md5sum", "md5sum ", "md5", "sha256", "sha224sum",
                           "sha3sum", "sha3-256sum", "", "md5sum\n"}) {
    EXPECT_FALSE(FindTool(name)) << '"' << name << '"';
    EXPECT_FALSE(AlgorithmOf(name)) << '"' << name << '"';
  }
}

TEST(HashNamesTest, DigestLengthsInTableOrder) {
  const std::size_t hex_digits[] = {32, 40, 64, 96, 128, 56, 64, 96, 128};
  for (std::size_t i = 0; i < HashNames.size(); ++i) {
    EXPECT_EQ(DigestLength(*AlgorithmOf(HashNames[i])) * 2, hex_digits[i]) << HashNames[i];
    EXPECT_EQ(StrHash(HashNames[i], "x").size(), hex_digits[i]) << HashNames[i];
  }
}

TEST(HashNamesTest, SimilarNamesSelectDifferentAlgorithms) {
  EXPECT_NE(StrHash("sha256sum", "abc"), StrHash("sha3sum256", "abc"));
  // SHA-384 starts from its own initial values: no prefix of SHA-512.
  EXPECT_NE(StrHash("sha384sum", "abc"), StrHash("sha512sum", "abc").substr(0, 96));
}

}  // namespace
}  // namespace digest
