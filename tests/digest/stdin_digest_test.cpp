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

Outcome DigestInput(const std::string& tool, const std::string& input) {
  return testing::Run(DIGEST_EXECUTABLE, {tool}, input);
}

TEST(StdinDigestTest, TrimsWhiteSpaceBeforeDigesting) {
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
    const Outcome outcome = DigestInput("md5sum", input);
    EXPECT_EQ(outcome.out, line) << ::testing::PrintToString(input);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, 0);
  }
}

TEST(StdinDigestTest, LargeInputThroughAPipe) {
  const Outcome outcome = DigestInput("sha3sum256", testing::kMillionA + "\n");
  EXPECT_EQ(outcome.out, std::string(AnswersFor("sha3sum256").million_a) + "\n");
}

// Another program may leave the pipes non-blocking; an empty pipe is then no
// reason to give up.
TEST(StdinDigestTest, NonBlockingInputIsReadToTheEnd) {
  testing::Invocation inv;
  inv.argv = {"digest", "sha256sum"};
  inv.input = testing::kMillionA;
  inv.nonblocking_pipes = true;
  const Outcome outcome = testing::Run(inv);
  EXPECT_EQ(outcome.out, std::string(AnswersFor("sha256sum").million_a) + "\n");
}

TEST(StdinDigestTest, InputFromARegularFile) {
  testing::TempDir dir;
  dir.WriteFile("input", "\n" + testing::k448Bits + "\n");
  testing::Invocation inv;
  inv.argv = {"digest", "sha512sum"};
  inv.stdin_path = dir / "input";
  EXPECT_EQ(testing::Run(inv).out, std::string(AnswersFor("sha512sum").bits448) + "\n");
}

TEST(StdinDigestTest, ClosedInputReadsAsEmpty) {
  testing::Invocation inv;
  inv.argv = {"digest", "sha1sum"};
  inv.close_stdin = true;
  const Outcome outcome = testing::Run(inv);
  EXPECT_EQ(outcome.out, std::string(AnswersFor("sha1sum").empty) + "\n");
  EXPECT_EQ(outcome.status, 0);
}

// A failed read would make the digest of a partial input look like the right
// one, so nothing is printed.
TEST(StdinDigestTest, FailedReadPrintsNothing) {
  testing::TempDir dir;
  testing::Invocation inv;
  inv.argv = {"digest", "md5sum"};
  inv.stdin_path = dir.path();  // reading a directory fails with EISDIR
  const Outcome outcome = testing::Run(inv);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
}

}  // namespace
}  // namespace digest
