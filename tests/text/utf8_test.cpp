#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "support/utf8_encode.h"

namespace digest {
namespace {

struct Case {
  std::string bytes;
  bool valid;
  char32_t code_point;
  std::size_t length;
};

// Valid forms at each length boundary, and every kind of invalid form.
const Case kCases[] = {
    {"a", true, 'a', 1},
    {"\x7f", true, 0x7F, 1},
    {"\xc2\x80", true, 0x80, 2},
    {"\xdf\xbf", true, 0x7FF, 2},
    {"\xe0\xa0\x80", true, 0x800, 3},
    {"\xef\xbf\xbd", true, 0xFFFD, 3},
    {"\xf0\x90\x80\x80", true, 0x10000, 4},
    {"\xf4\x8f\xbf\xbf", true, 0x10FFFF, 4},
    {"\xc0\xa0", false, 0xFFFD, 1},          // overlong space
    {"\xc1\xbf", false, 0xFFFD, 1},          // overlong
    {"\xe0\x9f\xbf", false, 0xFFFD, 1},      // overlong three-byte form
    {"\xf0\x8f\xbf\xbf", false, 0xFFFD, 1},  // overlong four-byte form
    {"\xed\xa0\x80", false, 0xFFFD, 1},      // surrogate U+D800
    {"\xf4\x90\x80\x80", false, 0xFFFD, 1},  // above U+10FFFF
    {"\xf5\x80\x80\x80", false, 0xFFFD, 1},
    {"\xe2\x80", false, 0xFFFD, 1},      // truncated
    {"\x80", false, 0xFFFD, 1},          // stray continuation
    {"\xe2\x28\xa1", false, 0xFFFD, 1},  // broken continuation
    {"\xff", false, 0xFFFD, 1},
};

TEST(Utf8Test, DecodesValidAndRejectsInvalidForms) {
  for (const Case& c : kCases) {
    const Utf8Unit unit = DecodeUtf8(c.bytes, 0);
    EXPECT_EQ(unit.valid, c.valid) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(unit.code_point, c.code_point) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(unit.length, c.length) << ::testing::PrintToString(c.bytes);
  }
}

TEST(Utf8Test, LastUnitAgreesWithForwardReading) {
  // Each case: text, and the length of its last unit as a forward reading sees it.
  const std::pair<std::string, std::size_t> cases[] = {
      {"ab", 1},
      {"a\xe3\x80\x80", 3},
      {"\xe2\x80\xa8\x80", 1},      // a stray continuation after a character
      {"\xf0\xe2\x80\xa8", 3},      // an invalid lead, then a whole character
      {"\x80\x80\x80\x80\x80", 1},  // nothing but continuations
      {"\xc2", 1},
  };
  for (const auto& [text, length] : cases) {
    const Utf8Unit unit = DecodeLastUtf8(text);
    EXPECT_EQ(unit.length, length) << ::testing::PrintToString(text);
  }
}

TEST(Utf8Test, IncompleteTailIsWhatMoreBytesCouldComplete) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"", 0},
      {"abc", 0},
      {"\xc2", 1},
      {"a\xe3", 1},
      {"\xe3\x80", 2},
      {"\xf0\x90\x80", 3},
      {"\xe3\x80\x80", 0},      // complete
      {"\xf0\x90\x80\x80", 0},  // complete
      {"\xe0\x80", 0},          // overlong whatever follows
      {"\xed\xa0", 0},          // a surrogate
      {"\xf4\x90", 0},          // above U+10FFFF
      {"\xe3\x41", 0},          // broken by an ASCII byte
      {"\xc0", 0},              // begins no sequence
      {"\x80", 0},              // a stray continuation
      {"\xe3\x80\x80\x80", 0},
  };
  for (const auto& [text, length] : cases) {
    EXPECT_EQ(IncompleteUtf8Tail(text), length) << ::testing::PrintToString(text);
  }
}

TEST(Utf8Test, EncodesEveryLength) {
  for (char32_t cp : {0x24u, 0xA2u, 0x20ACu, 0x10348u}) {
    std::string text;
    testing::AppendUtf8(text, cp);
    const Utf8Unit unit = DecodeUtf8(text, 0);
    EXPECT_TRUE(unit.valid);
    EXPECT_EQ(unit.code_point, cp);
    EXPECT_EQ(unit.length, text.size());
  }
}

}  // namespace
}  // namespace digest
