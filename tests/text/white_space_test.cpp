#include "text/white_space.h"

#include <gtest/gtest.h>

#include <string>

#include "support/trim.h"

namespace digest {
namespace {

using testing::TrimWhiteSpace;

struct Case {
  std::string input;
  std::string trimmed;
};

const Case kCases[] = {
    {"", ""},
    {"abc", "abc"},
    {"abc\n", "abc"},
    {"abc\r\n", "abc"},
    {"  abc \t\n", "abc"},
    {"\v\f\x08"
     "abc\x0e\v\f",
     "\x08"
     "abc\x0e"},  // next to the ASCII range 09-0D
    {"\n", ""},
    {" \t\r\f\v\n ", ""},
    {"a b\n", "a b"},  // inner space stays
    {"\xc2\xa0"
     "abc"
     "\xc2\xa0",
     "abc"},  // no-break space
    {"\xa0"
     "abc"
     "\xa0",
     "\xa0"
     "abc"
     "\xa0"},  // lone A0 is no character
    {"\xc2\x85"
     "abc"
     "\xc2\x85",
     "abc"},  // next line
    {"\x85"
     "abc\x85",
     "\x85"
     "abc\x85"},
    {"abc\xe3\x80\x80", "abc"},  // ideographic space
    {"abc\xe2\x80\xa8", "abc"},  // line separator
    {"abc\xe2\x80\xa9", "abc"},  // paragraph separator
    {"abc\xe2\x80\xaf", "abc"},  // narrow no-break space
    {"\xe1\x9a\x80"
     "abc\xe2\x81\x9f",
     "abc"},  // ogham, medium math space
    {"\xe2\x80\x80"
     "abc\xe2\x80\x8a",
     "abc"},  // en quad .. hair space
    {"\xe2\x80\x8b"
     "abc\xe2\x80\x8b",
     "\xe2\x80\x8b"
     "abc\xe2\x80\x8b"},  // zero width space
    {"\xef\xbb\xbf"
     "abc",
     "\xef\xbb\xbf"
     "abc"},  // byte-order mark
    {"\x1c"
     "abc\x1f",
     "\x1c"
     "abc\x1f"},  // information separators
    {std::string("\0abc\0", 5), std::string("\0abc\0", 5)},
    {"\xc0\xa0"
     "abc",
     "\xc0\xa0"
     "abc"},  // overlong space
    {"abc\xff\n", "abc\xff"},
    {"abc \xff", "abc \xff"},
    {"abc\xe2\x80\xa8\x80", "abc\xe2\x80\xa8\x80"},  // stray continuation last
    {"\xe3\x80\x80 \xc2\xa0", ""},
};

TEST(WhiteSpaceTest, TrimsUnicodeWhiteSpaceAtBothEnds) {
  for (const Case& c : kCases) {
    EXPECT_EQ(TrimWhiteSpace(c.input), c.trimmed) << ::testing::PrintToString(c.input);
  }
}

// Runs of ASCII white space are scanned many bytes at a time: one byte that
// is not white, just outside the white ranges, anywhere in a run of any
// length, ends the trailing run right after it.
TEST(WhiteSpaceTest, TrailingRunStopsAtTheLastByteThatIsNotWhite) {
  const std::string white = " \t\n\v\f\r";
  for (const char other : {'\x08', '\x0e', '\x1f', '\x21', '\x00', '\x7f', 'a'}) {
    for (std::size_t length = 1; length <= 40; ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += white[i % white.size()];
        text[at] = other;
        EXPECT_EQ(StartOfTrailingWhiteSpace(text), at + 1)
            << "byte " << int{other} << " at " << at << " of " << length;
      }
    }
  }
  EXPECT_EQ(StartOfTrailingWhiteSpace(std::string(40, ' ')), 0u);
  EXPECT_EQ(StartOfTrailingWhiteSpace("\xe3\x80\x80" + std::string(33, '\n')), 0u);
}

TEST(WhiteSpaceTest, ExactlyTheTwentyFiveCodePoints) {
  int count = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) count += IsWhiteSpace(c);
  EXPECT_EQ(count, 25);
  for (char32_t c : {0x09u, 0x0Du, 0x20u, 0x85u, 0xA0u, 0x1680u, 0x2000u, 0x200Au, 0x2028u, 0x2029u,
                     0x202Fu, 0x205Fu, 0x3000u}) {
    EXPECT_TRUE(IsWhiteSpace(c)) << std::hex << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace digest
