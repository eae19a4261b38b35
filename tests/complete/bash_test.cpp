// bash's writing: what it is given to insert, bash reads back as meant.
#include "complete/bash.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/process.h"

namespace digest {
namespace {

// What QuoteForBash writes, bash itself reads back as the same bytes, bare
// and after an open quote.
TEST(BashTest, BashReadsBackWhatIsWritten) {
  const std::string values[] = {
      "plain",     "x\\[1\\].txt",      "a b",   "it's",  "y!z",         "p$x", "new\nline",
      "tab\there", "\xc3\xa9t\xc3\xa9", "`cmd`", "~home", "*?[]{}<>|&;#"};
  for (const std::string& value : values) {
    for (const auto& [open, close] : {std::pair{"", ""}, {"'", "'"}, {"\"", "\""}}) {
      const ShellQuote context = open[0] == '\''  ? ShellQuote::kSingle
                                 : open[0] == '"' ? ShellQuote::kDouble
                                                  : ShellQuote::kNone;
      const std::string word = std::string(open) + QuoteForBash(value, context) + close;
      testing::Invocation bash;
      bash.executable = "/bin/bash";
      bash.argv = {"bash", "-c", "printf %s " + word};
      EXPECT_EQ(testing::Run(bash).out, value) << word;
    }
  }
}

}  // namespace
}  // namespace digest
