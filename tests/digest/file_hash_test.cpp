// File mode end to end: one "hex  path" line per digestible file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "support/known_answers.h"
#include "support/process.h"
#include "support/str_hash.h"
#include "support/temp_dir.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

using testing::AnswersFor;
using testing::Outcome;
using testing::RunIn;

// GoogleTest builds a new fixture object for each test, so no test sees the files another one
// wrote.
class FileHashTest : public ::testing::Test {
 protected:
  testing::TempDir dir_;
};

TEST_F(FileHashTest, PublishedAnswersForEveryTool) {
  dir_.WriteFile("empty", "");
  dir_.WriteFile("million", testing::kMillionA);
  for (const Tool& tool : HashNames) {
    const auto& answers = AnswersFor(tool.name);
    // The operands go in as million, empty, /dev/null, but the lines must come out in byte order:
    // "/" (0x2f) sorts before "e" and "m". /dev/null reads as empty, so it shares the digest of
    // the empty file.
    const Outcome outcome =
        RunIn(dir_, {"digest", std::string(tool.name), "million", "empty", "/dev/null"});
    EXPECT_EQ(outcome.out, std::string(answers.empty) + "  /dev/null\n" + answers.empty +
                               "  empty\n" + answers.million_a + "  million\n")
        << tool.name;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, 0);
  }
}

// Files around the 8192-byte read size digest as their whole contents do;
// unlike standard input, nothing is trimmed.
TEST_F(FileHashTest, BlockBoundariesAndNoTrimming) {
  std::vector<std::string> names;
  for (const std::size_t size : {8191, 8192, 8193, 16384}) {
    std::string contents(size, '\0');
    // The cast keeps the low byte, and as 7 is odd the values run through all 256 bytes before
    // they repeat, NUL and newline among them.
    for (std::size_t i = 0; i < size; ++i) contents[i] = static_cast<char>(i * 7 + 13);
    // White space at both ends makes the digest of trimmed contents differ from the expected one.
    contents.front() = ' ';
    contents.back() = '\n';
    names.push_back(std::to_string(size));
    dir_.WriteFile(names.back(), contents);
  }
  for (const Tool& tool : HashNames) {
    std::string expected;
    // This is byte order, not size order: "16384" comes before "8191" because "1" sorts before
    // "8".
    for (const std::string name : {"16384", "8191", "8192", "8193"}) {
      expected += testing::StrHash(tool, testing::ReadFile(dir_ / name)) + "  " + name + "\n";
    }
    EXPECT_EQ(RunIn(dir_, {"digest", std::string(tool.name), "*"}).out, expected) << tool.name;
  }
}

TEST_F(FileHashTest, SkipsWhatIsNoReadableFile) {
  dir_.WriteFile("a", "abc");
  dir_.WriteFile("c", "abc");
  dir_.MakeDir("dir");
  // A link's target is resolved from the directory that holds the link, so the bare names work
  // wherever the test itself runs.
  ASSERT_EQ(symlink("dir", (dir_ / "link-to-dir").c_str()), 0);
  ASSERT_EQ(symlink("missing", (dir_ / "dangling").c_str()), 0);
  const std::string line = std::string(AnswersFor("md5sum").abc);
  const Outcome outcome = RunIn(dir_, {"digest", "md5sum", "*", "missing"});
  EXPECT_EQ(outcome.out, line + "  a\n" + line + "  c\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
}

TEST_F(FileHashTest, UnreadableFileBetweenReadableOnes) {
  dir_.WriteFile("a", "abc");
  dir_.WriteFile("b", "abc");
  dir_.WriteFile("c", "abc");
  ASSERT_EQ(chmod((dir_ / "b").c_str(), 0), 0);
  // Here argv[0] is the tool name itself, so no tool operand follows it as one does after
  // "digest".
  testing::Invocation inv = testing::ProgramIn(dir_, {"md5sum", "a", "b", "c"});
  // Root reads any file; run as an ordinary user where we are root.
  std::string why;
  if (!testing::RunUnprivileged(inv, dir_, why)) GTEST_SKIP() << why;
  const std::string line = std::string(AnswersFor("md5sum").abc);
  EXPECT_EQ(testing::Run(inv).out, line + "  a\n" + line + "  c\n");
}

TEST_F(FileHashTest, PathsArePrintedByteForByte) {
  const std::vector<std::string> names = {"with space", "new\nline", "\xff\xfe", "-dash",
                                          "tab\there"};
  for (const std::string& name : names) dir_.WriteFile(name, "abc");
  std::string expected;
  // Bytes compare as unsigned: "-" is 0x2d, then come "n", "t" and "w", and 0xff is last, where a
  // signed char would put it first. The newline is printed raw, so that one entry spans two lines
  // of output.
  for (const std::string name : {"-dash", "new\nline", "tab\there", "with space", "\xff\xfe"}) {
    expected += std::string(AnswersFor("sha1sum").abc) + "  " + name + "\n";
  }
  std::vector<std::string> argv = {"digest", "sha1sum"};
  argv.insert(argv.end(), names.begin(), names.end());
  EXPECT_EQ(RunIn(dir_, argv).out, expected);
}

// Megabytes of lines into a non-blocking pipe: a full pipe must lose none.
TEST_F(FileHashTest, NonBlockingOutputLosesNoLine) {
  dir_.WriteFile("f", "abc");
  testing::Invocation inv = testing::ProgramIn(dir_, {"digest", "sha512sum"});
  std::string expected;
  // "." then k slashes then "f": distinct paths, and more slashes sort first.
  for (int k = 1000; k >= 1; --k) {
    // A line takes 133 + k bytes: 128 hex digits, two spaces, a path of k + 2 and the newline.
    // Together they far exceed the 64 KiB a Linux pipe holds by default.
    const std::string path = "." + std::string(k, '/') + "f";
    inv.argv.push_back(path);
    expected += std::string(AnswersFor("sha512sum").abc) + "  " + path + "\n";
  }
  // On a full non-blocking pipe a write fails with EAGAIN or takes only part of the data, so the
  // program has to wait and go on from where it stopped.
  inv.nonblocking_pipes = true;
  const Outcome outcome = testing::Run(inv);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out.size(), expected.size());
  // Comparing inside EXPECT_TRUE keeps a failure from dumping both long texts; the size check
  // above shows how much is lost.
  EXPECT_TRUE(outcome.out == expected);
}

TEST_F(FileHashTest, SameFileUnderTwoPathsGivesTwoLines) {
  dir_.WriteFile("a.txt", "abc");
  const std::string line = AnswersFor("sha256sum").abc;
  // Duplicates are judged by spelling, not by the file reached. "./a.txt" comes first because "."
  // sorts before "a".
  EXPECT_EQ(RunIn(dir_, {"digest", "sha256sum", "a.txt", "./a.txt"}).out,
            line + "  ./a.txt\n" + line + "  a.txt\n");
}

TEST_F(FileHashTest, NamedPipeIsReadUntilTheWriterCloses) {
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0644), 0);
  // The writer needs a thread of its own because RunIn returns only once the program has ended,
  // and the program waits for this data. Single-byte writes may arrive as separate short reads,
  // which must not be taken for the end of the file.
  std::thread writer([&] {
    const int fd = testing::OpenFifoForWriting(dir_ / "fifo");
    ASSERT_GE(fd, 0);
    for (const char* piece : {"a", "b", "c"}) EXPECT_EQ(write(fd, piece, 1), 1);
    // Closing the last write end is what gives the reader end of file; without it the program
    // would wait on and RunIn would not return.
    close(fd);
  });
  const Outcome outcome = RunIn(dir_, {"digest", "md5sum", "fifo"});
  writer.join();
  EXPECT_EQ(outcome.out, std::string(AnswersFor("md5sum").abc) + "  fifo\n");
}

// /proc/self/mem opens, and its first read fails: a digest of whatever came
// before the failure would be wrong, so that file gets no line.
TEST_F(FileHashTest, FileWhoseReadFailsGetsNoLine) {
  dir_.WriteFile("a", "abc");
  dir_.WriteFile("b", "abc");
  const std::string a = dir_ / "a";
  const std::string b = dir_ / "b";
  // As the middle path yields no line, the expected output does not depend on whether the
  // temporary directory sorts before or after /proc.
  const Outcome outcome = RunIn(dir_, {"digest", "md5sum", a, "/proc/self/mem", b});
  const std::string line = AnswersFor("md5sum").abc;
  EXPECT_EQ(outcome.out, line + "  " + a + "\n" + line + "  " + b + "\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
}

}  // namespace
}  // namespace digest
