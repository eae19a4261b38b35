/*
 * Pins the digits of encoded byte arrays and of integers padded to a width.
 */
#include "text/hex.h"

#include <gtest/gtest.h>

#include <string>

namespace digest {
namespace {

TEST(HexTest, HighHalfFirstLowerCase) {
  const unsigned char bytes[] = {0x00, 0x0f, 0xa5, 0xff};
  EXPECT_EQ(HexEncode(bytes, 4), "000fa5ff");
  EXPECT_EQ(HexEncode(bytes, 0), "");
  std::string out = "x";
  AppendHex(out, 0x1f, 2);
  AppendHex(out, 0xabc, 4);
  // Six digits at width 8 gain two leading zeros.
  AppendHex(out, 0x10ffff, 8);
  EXPECT_EQ(out, "x1f0abc0010ffff");
}

}  // namespace
}  // namespace digest
