// The streamed digest of standard input against the whole-buffer rule:
// StrHash of TrimWhiteSpace of all of it, for every way of cutting the input
// into reads that matters.
#include "digest/trimmed_stream_digest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/known_answers.h"
#include "support/process.h"
#include "support/str_hash.h"
#include "support/streamed_digest.h"
#include "support/temp_dir.h"
#include "support/trim.h"

namespace digest {
namespace {

// Past one read of the program: runs that span reads, and copies of the state
// kept over more than one read.
constexpr std::size_t kBound = TrimmedStreamDigest::kReadSize;

using testing::DigestInPieces;
using testing::EveryNth;
using testing::StrHash;
using testing::TrimWhiteSpace;

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

struct Input {
  const char* what;
  std::string bytes;
};

const Tool kMd5 = HashNames[0];

std::vector<Input> ShortInputs() {
  return {
      {"empty", ""},
      {"only white space", " \t\n\xe3\x80\x80\xc2\xa0\r"},
      {"plain", "abc"},
      {"ideographic space split",
       "\xe3\x80\x80"
       "abc\xe3\x80\x80"
       "d\xe3\x80\x80"},
      {"no-break space split",
       "\xc2\xa0"
       "ab\xc2\xa0"
       "c\xc2\xa0"},
      {"next line then stray continuation", "abc\xc2\x85\x80"},
      {"next line at both ends",
       "\xc2\x85"
       "abc\xc2\x85"},
      {"invalid byte next to white space",
       "\xff \n"
       "abc \xff\n \xff"},
      {"white space then invalid last byte", " abc \xff"},
      {"line separator, stray continuation", "abc\xe2\x80\xa8\x80"},
      {"truncated sequence at the end", "abc \xe3\x80"},
      {"truncated sequence then white", "abc\xe3\x80 \n"},
      {"lone lead bytes", "\xc2 \xe3 \xf0\x90 a"},
      {"four-byte character", " \xf0\x9f\x98\x80 \xe2\x80\x8b "},
      {"overlong space",
       "\xc0\xa0"
       "abc\xc0\xa0"},
      {"surrogate", "\xed\xa0\x80 "},
      {"white space inside", "a \xe3\x80\x80 b"},
  };
}

std::vector<Input> LongInputs() {
  const std::string run = Repeat(" \t\xe3\x80\x80\xc2\xa0", kBound / 4);  // past the bound
  return {
      {"long run at the front", run + "abc"},
      {"long run inside", "abc" + run + "def"},
      {"long run at the back", "abc" + run},
      {"two long runs inside", "a" + run + "b" + run + "c" + run},
      {"only a long run", run + run},
      {"run of exactly the bound", "abc" + std::string(kBound, ' ')},
      {"run one past the bound", "abc" + std::string(kBound + 1, '\n') + "\xff"},
      {"long text, short runs", Repeat("abc \xe3\x80\x80\n", 40000)},
      {"run with an invalid byte in it", "abc" + run + "\x80" + run},
  };
}

TEST(TrimmedStreamDigestTest, ShortInputsCutAtEveryPairOfBoundaries) {
  for (const Input& input : ShortInputs()) {
    const std::string expected = StrHash(kMd5, TrimWhiteSpace(input.bytes));
    const std::size_t n = input.bytes.size();
    for (std::size_t i = 0; i <= n; ++i) {
      for (std::size_t j = i; j <= n; ++j) {
        EXPECT_EQ(DigestInPieces(kMd5, input.bytes, {i, j}), expected)
            << input.what << ", cut at " << i << " and " << j;
      }
    }
    EXPECT_EQ(DigestInPieces(kMd5, input.bytes, EveryNth(1, n)), expected) << input.what;
  }
}

TEST(TrimmedStreamDigestTest, LongInputsInReadsOfManySizes) {
  for (const Input& input : LongInputs()) {
    const std::string expected = StrHash(kMd5, TrimWhiteSpace(input.bytes));
    const std::size_t n = input.bytes.size();
    for (const std::size_t size :
         {std::size_t{1}, std::size_t{3}, std::size_t{4095}, kBound - 1, kBound, kBound + 1}) {
      EXPECT_EQ(DigestInPieces(kMd5, input.bytes, EveryNth(size, n)), expected)
          << input.what << ", reads of " << size;
    }
    // Single cuts next to the ends of the text and of the bound.
    for (const std::size_t at : {std::size_t{1}, std::size_t{2}, std::size_t{3}, kBound, n / 2}) {
      for (const std::size_t cut : {at - 1, at, at + 1, n - at}) {
        EXPECT_EQ(DigestInPieces(kMd5, input.bytes, {std::min(cut, n)}), expected)
            << input.what << ", cut at " << cut;
      }
    }
  }
}

// Published answers, and every algorithm through the path that keeps a copy
// of the digest state.
TEST(TrimmedStreamDigestTest, KnownAnswersForEveryTool) {
  const std::string run = std::string(kBound, ' ') + "\xe3\x80\x80";
  for (const Tool& tool : HashNames) {
    const testing::KnownAnswers& answers = testing::AnswersFor(tool.name);
    EXPECT_EQ(DigestInPieces(tool, run + "abc" + run, {kBound + 1}), answers.abc) << tool.name;
    EXPECT_EQ(DigestInPieces(tool, "\n" + testing::kMillionA + run + "\r\n", {5, 70000}),
              answers.million_a)
        << tool.name;
    EXPECT_EQ(DigestInPieces(tool, run, {1, 2}), answers.empty) << tool.name;
  }
}

// The program itself, its input written to a pipe in pieces that cut
// characters apart, with pauses so that they arrive as separate reads.
TEST(TrimmedStreamDigestTest, PipeWrittenInPieces) {
  testing::TempDir dir;
  testing::PlaceExecutable(dir / "md5sum");
  testing::Invocation inv;
  inv.executable = "/bin/sh";
  inv.argv = {
      "sh", "-c",
      "(printf '\\343\\200'; sleep 0.1; printf '\\200\\302'; sleep 0.1; printf '\\240abc\\302';"
      " sleep 0.1; printf '\\205\\343\\200'; sleep 0.1; printf '\\200 \\n') | ./md5sum"};
  inv.working_directory = dir.path();
  const testing::Outcome outcome = testing::Run(inv);
  EXPECT_EQ(outcome.out, std::string(testing::AnswersFor("md5sum").abc) + "\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
}

}  // namespace
}  // namespace digest
