// The command line as a user meets it: arguments in, standard output,
// standard error and exit status out, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "author_config.h"
#include "support/known_answers.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace digest {
namespace {

using testing::Outcome;

// The usage text, naming the program as it was invoked.
std::string Usage(const std::string& name) {
  return "Usage of " + name + ":\n  -author\n    \t\n  -install string\n    \t\n";
}
const std::string kUsage = Usage("digest");
const std::string kBanner =
    "welcome to our website " DIGEST_WEBSITE
    "\n----------------------------------------\n"
    "腾讯扣扣：" DIGEST_MESSAGING_ACCOUNT
    "\n"
    "电子邮箱：" DIGEST_EMAIL "\n----------------------------------------\n";

struct Case {
  std::vector<std::string> args;
  std::string out;
  std::string err;
  int status;
};

TEST(OptionsTest, ErrorsHelpAndPrecedence) {
  const std::string md5_abc = std::string(testing::AnswersFor("md5sum").abc) + "\n";
  const Case cases[] = {
      // Option errors: one message line, the usage text, status 2.
      {{"-x"}, "", "flag provided but not defined: -x\n" + kUsage, 2},
      {{"--verbose"}, "", "flag provided but not defined: -verbose\n" + kUsage, 2},
      {{"--verbose=3"}, "", "flag provided but not defined: -verbose\n" + kUsage, 2},
      {{"-Author"}, "", "flag provided but not defined: -Author\n" + kUsage, 2},
      {{"---author"}, "", "bad flag syntax: ---author\n" + kUsage, 2},
      {{"-=x"}, "", "bad flag syntax: -=x\n" + kUsage, 2},
      {{"--=x"}, "", "bad flag syntax: --=x\n" + kUsage, 2},
      {{"-install"}, "", "flag needs an argument: -install\n" + kUsage, 2},
      {{"-author=yes"}, "", "invalid boolean value \"yes\" for -author: parse error\n" + kUsage, 2},
      {{"-author="}, "", "invalid boolean value \"\" for -author: parse error\n" + kUsage, 2},
      {{"-author=a\"b\\\n\xff"},
       "",
       "invalid boolean value \"a\\\"b\\\\\\n\\xff\" for -author: parse error\n" + kUsage,
       2},
      {{"-author", "-x"}, "", "flag provided but not defined: -x\n" + kUsage, 2},
      {{"-install", "/tmp", "-y=1"}, "", "flag provided but not defined: -y\n" + kUsage, 2},
      // Help: the usage text alone, status 0, even after other options.
      {{"-h"}, "", kUsage, 0},
      {{"-help"}, "", kUsage, 0},
      {{"--help"}, "", kUsage, 0},
      {{"--h=1"}, "", kUsage, 0},
      {{"-author", "-h"}, "", kUsage, 0},
      {{"-h", "-x"}, "", kUsage, 0},  // parsing ends at the help request
      {{"--help", "---author"}, "", kUsage, 0},
      // The banner wins over everything after option parsing.
      {{"-author"}, kBanner, "", 0},
      {{"--author"}, kBanner, "", 0},
      {{"--author=TRUE"}, kBanner, "", 0},
      {{"-author=1"}, kBanner, "", 0},
      {{"-author", "false"}, kBanner, "", 0},
      {{"-author", "-install", "/tmp", "md5sum", "x"}, kBanner, "", 0},
      {{"-install", "/tmp", "-author"}, kBanner, "", 0},
      {{"-author=f", "-author=T"}, kBanner, "", 0},
      // The last value counts; false or empty values fall through to the
      // tool choice, which finds no tool here.
      {{"-author", "-author=false"}, "", "", 0},
      {{"-install="}, "", "", 0},
      {{"-install", ""}, "", "", 0},
      {{"-install", "/nonexistent-dir", "-install="}, "", "", 0},
      // -install takes the next argument whatever it is; no such directory.
      {{"-install", "-author"}, "", "", 0},
      {{"-install", "--"}, "", "", 0},
      // Where option parsing stops.
      {{"-"}, "", "", 0},
      {{""}, "", "", 0},
      {{"--", "md5sum"}, md5_abc, "", 0},
      {{"--", "-author"}, "", "", 0},
      {{"md5sum", "-author"}, "", "", 0},  // a path that does not exist
      {{"md5sum", "--", "-x"}, "", "", 0},
  };
  testing::TempDir dir;
  for (const Case& c : cases) {
    std::vector<std::string> argv = {"digest"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const Outcome outcome = testing::RunIn(dir, argv, "abc");
    const std::string where = ::testing::PrintToString(c.args);
    EXPECT_EQ(outcome.out, c.out) << where;
    EXPECT_EQ(outcome.err, c.err) << where;
    EXPECT_EQ(outcome.status, c.status) << where;
  }
}

TEST(OptionsTest, UsageNamesTheProgramAsInvoked) {
  for (const std::string name : {"./bin/digest", "/abs/path/md5sum", "x y", ""}) {
    testing::Invocation inv;
    inv.argv = {name, "-h"};
    const Outcome outcome = testing::Run(inv);
    EXPECT_EQ(outcome.err, Usage(name));
    EXPECT_EQ(outcome.status, 0);
  }
}

}  // namespace
}  // namespace digest
