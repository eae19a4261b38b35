#include "text/quote.h"

#include <gtest/gtest.h>

#include <string>

namespace digest {
namespace {

struct Case {
  std::string input;
  std::string quoted;
};

const Case kCases[] = {
    {"", R"("")"},
    {"yes", R"("yes")"},
    {"a\"b\\c", R"("a\"b\\c")"},
    {"\a\b\f\n\r\t\v", R"("\a\b\f\n\r\t\v")"},
    {std::string("\0\x01\x1f\x7f", 4), R"("\x00\x01\x1f\x7f")"},
    {"\xff\xc0\xa0", R"("\xff\xc0\xa0")"},      // not valid UTF-8
    {"\xc2\x80\xc2\x9f", R"("\u0080\u009f")"},  // C1 controls
    {"\xc2\xa0", R"("\u00a0")"},                // no-break space
    {"\xe2\x80\x8b", R"("\u200b")"},            // format character
    {"\xef\xbb\xbf", R"("\ufeff")"},
    {"\xf3\xa0\x80\x81", R"("\U000e0001")"},       // tag, above U+FFFF
    {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},  // emoji is a symbol
    {"\xe4\xb8\xad\xe6\x96\x87 x", "\"\xe4\xb8\xad\xe6\x96\x87 x\""},
    {"\xcc\x81", "\"\xcc\x81\""},             // combining mark
    {"\xe2\x80\xa8", R"("\u2028")"},          // line separator
    {"\xee\x80\x80", R"("\ue000")"},          // private use
    {"\xf0\x9f\xbf\xbf", R"("\U0001ffff")"},  // unassigned
    {"~", R"("~")"},                          // the last of a printable range
    {"!", R"("!")"},                          // the first of one
    {"\xc2\xa1", "\"\xc2\xa1\""},             // U+00A1, the first of the next
    {"\xc2\xad", R"("\u00ad")"},              // U+00AD, just before that range
};

TEST(QuoteTest, EscapesWhatCannotBePrinted) {
  for (const Case& c : kCases) {
    EXPECT_EQ(Quote(c.input), c.quoted) << ::testing::PrintToString(c.input);
  }
}

}  // namespace
}  // namespace digest
