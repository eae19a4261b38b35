// The digest of standard input, end to end.
#include <gtest/gtest.h>

#include <string>

#include "support/known_answers.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace digest {
namespace {

using testing::AnswersFor;
using testing::Outcome;

class StdinDigestTest : public ::testing::Test {
 protected:
  testing::TempDir dir_;
};

TEST_F(StdinDigestTest, TrimsWhiteSpaceBeforeDigesting) {
  const std::string abc = std::string(AnswersFor("md5sum").abc) + "\n";
  const std::string empty = std::string(AnswersFor("md5sum").empty) + "\n";
  const std::pair<std::string, std::string> cases[] = {
      {"abc", abc},
      {"abc\n", abc},
      {"abc\r\n", abc},
      {"  abc \t\n", abc},
      {"\xc2\xa0"
       "abc"
       "\xe3\x80\x80",
       abc},
      {"", empty},
      {"\n", empty},
      {" \t\r\f\v\n", empty},
  };
  for (const auto& [input, line] : cases) {
    const Outcome outcome = testing::RunIn(dir_, {"digest", "md5sum"}, input);
    EXPECT_EQ(outcome.out, line) << ::testing::PrintToString(input);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, 0);
  }
}

TEST_F(StdinDigestTest, LargeInputThroughAPipe) {
  const Outcome outcome = testing::RunIn(dir_, {"digest", "sha3sum256"}, testing::kMillionA + "\n");
  EXPECT_EQ(outcome.out, std::string(AnswersFor("sha3sum256").million_a) + "\n");
}

// Another program may leave the pipes non-blocking; an empty pipe is then no
// reason to give up.
TEST_F(StdinDigestTest, NonBlockingInputIsReadToTheEnd) {
  testing::Invocation inv = testing::ProgramIn(dir_, {"digest", "sha256sum"}, testing::kMillionA);
  inv.nonblocking_pipes = true;
  const Outcome outcome = testing::Run(inv);
  EXPECT_EQ(outcome.out, std::string(AnswersFor("sha256sum").million_a) + "\n");
}

TEST_F(StdinDigestTest, InputFromARegularFile) {
  dir_.WriteFile("input", "\n" + testing::k448Bits + "\n");
  testing::Invocation inv = testing::ProgramIn(dir_, {"digest", "sha512sum"});
  inv.stdin_path = dir_ / "input";
  EXPECT_EQ(testing::Run(inv).out, std::string(AnswersFor("sha512sum").bits448) + "\n");
}

TEST_F(StdinDigestTest, ClosedInputReadsAsEmpty) {
  if (testing::ProgramEmulated()) {
    GTEST_SKIP() << "binfmt_misc's open-binary flag puts the executable on a closed descriptor 0";
  }
  testing::Invocation inv = testing::ProgramIn(dir_, {"digest", "sha1sum"});
  inv.close_stdin = true;
  const Outcome outcome = testing::Run(inv);
  EXPECT_EQ(outcome.out, std::string(AnswersFor("sha1sum").empty) + "\n");
  EXPECT_EQ(outcome.status, 0);
}

// A failed read would make the digest of a partial input look like the right
// one, so nothing is printed.
TEST_F(StdinDigestTest, FailedReadPrintsNothing) {
  testing::Invocation inv = testing::ProgramIn(dir_, {"digest", "md5sum"});
  inv.stdin_path = dir_.path();  // reading a directory fails with EISDIR
  const Outcome outcome = testing::Run(inv);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
}

}  // namespace
}  // namespace digest
