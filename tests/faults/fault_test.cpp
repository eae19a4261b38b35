// Hostile surroundings, end to end: failing and closed standard streams,
// broken pipes, files vanishing mid-run, unreadable directories and extreme
// argument lists. None may crash the program or change its exit status.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "digest/file_list.h"
#include "main/options.h"
#include "support/known_answers.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "text/pattern.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

using testing::AnswersFor;
using testing::Invocation;
using testing::Outcome;

class FaultTest : public ::testing::Test {
 protected:
  testing::TempDir dir_;
};

TEST_F(FaultTest, FullDeviceAsOutput) {
  dir_.WriteFile("a", "abc");
  for (const std::vector<std::string>& argv : std::vector<std::vector<std::string>>{
           {"digest", "md5sum", "a", "a", "./a"}, {"digest", "md5sum"}, {"digest", "-author"}}) {
    Invocation inv = testing::ProgramIn(dir_, argv);
    inv.stdout_path = "/dev/full";
    inv.input = "abc";
    const Outcome outcome = testing::Run(inv);
    EXPECT_EQ(outcome.status, 0) << ::testing::PrintToString(argv);
    EXPECT_EQ(outcome.err, "");
  }
}

TEST_F(FaultTest, ClosedStandardStreams) {
  dir_.WriteFile("a", "abc");
  Invocation no_stdout = testing::ProgramIn(dir_, {"digest", "md5sum", "a"});
  no_stdout.close_stdout = true;
  EXPECT_EQ(testing::Run(no_stdout).status, 0);

  // Without its standard error, an option error still exits with 2.
  Invocation no_stderr = testing::ProgramIn(dir_, {"digest", "-x"});
  no_stderr.close_stderr = true;
  EXPECT_EQ(testing::Run(no_stderr).status, 2);
  no_stderr.argv = {"digest", "md5sum", "a"};
  const Outcome outcome = testing::Run(no_stderr);
  EXPECT_EQ(outcome.out, std::string(AnswersFor("md5sum").abc) + "  a\n");
  EXPECT_EQ(outcome.status, 0);
}

TEST_F(FaultTest, BrokenPipeEndsTheProcessUnlessIgnored) {
  dir_.WriteFile("a", "abc");
  Invocation inv = testing::ProgramIn(dir_, {"digest", "md5sum", "a"});
  inv.stdout_broken_pipe = true;
  EXPECT_EQ(testing::Run(inv).status, 128 + SIGPIPE);
  inv.ignore_sigpipe = true;
  const Outcome ignored = testing::Run(inv);
  EXPECT_EQ(ignored.status, 0);
  EXPECT_EQ(ignored.err, "");
}

// The list is built before the first file is opened; a file removed after
// that gets no line. A named pipe first in the list holds the run until the
// other file is gone.
TEST_F(FaultTest, FileRemovedAfterTheListWasBuilt) {
  ASSERT_EQ(mkfifo((dir_ / "a-fifo").c_str(), 0644), 0);
  dir_.WriteFile("b", "abc");
  std::thread writer([&] {
    const int fd = testing::OpenFifoForWriting(dir_ / "a-fifo");
    ASSERT_GE(fd, 0);
    EXPECT_EQ(unlink((dir_ / "b").c_str()), 0);
    EXPECT_EQ(write(fd, "abc", 3), 3);
    close(fd);
  });
  const Outcome outcome = testing::Run(testing::ProgramIn(dir_, {"digest", "md5sum", "*"}));
  writer.join();
  EXPECT_EQ(outcome.out, std::string(AnswersFor("md5sum").abc) + "  a-fifo\n");
  EXPECT_EQ(outcome.status, 0);
}

TEST_F(FaultTest, UnreadableDirectoryInTheMiddleOfAPattern) {
  for (const char* d : {"d1", "d2", "d3"}) {
    dir_.MakeDir(d);
    dir_.WriteFile(std::string(d) + "/f", "abc");
  }
  ASSERT_EQ(chmod((dir_ / "d2").c_str(), 0), 0);
  Invocation inv = testing::ProgramIn(dir_, {"md5sum", "*/f", "d2/*"});
  std::string why;  // root reads every directory: run as an ordinary user
  if (!testing::RunUnprivileged(inv, dir_, why)) GTEST_SKIP() << why;
  const std::string line = AnswersFor("md5sum").abc;
  const Outcome outcome = testing::Run(inv);
  EXPECT_EQ(outcome.out, line + "  d1/f\n" + line + "  d3/f\n");
  EXPECT_EQ(outcome.status, 0);
  chmod((dir_ / "d2").c_str(), 0755);
}

TEST_F(FaultTest, DeepPatternYieldsNothing) {
  std::string deep = "*";
  for (int i = 0; i < 10000; ++i) deep += "/x";
  const Outcome outcome = testing::Run(testing::ProgramIn(dir_, {"digest", "md5sum", deep}));
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.status, 0);
}

// One argument string may hold at most 128 KiB on Linux, so the longest one
// a process can receive is run end to end and a 1 MiB one in process.
TEST_F(FaultTest, HugeArguments) {
  // MAX_ARG_STRLEN counts the terminating NUL: 131071 bytes at most, prefix included.
  const std::string longest(128 * 1024 - 2, 'x');
  for (const std::string& argument : {longest, "*" + longest, "[" + longest, "-" + longest}) {
    const Outcome outcome = testing::Run(testing::ProgramIn(dir_, {"digest", "sha1sum", argument}));
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.status, 0);
  }
  const Outcome option = testing::Run(testing::ProgramIn(dir_, {"digest", "-" + longest}));
  EXPECT_EQ(option.status, 2);
  EXPECT_TRUE(option.err.starts_with("flag provided but not defined: -" + longest + "\n"));
  const std::string mebibyte(1 << 20, 'a');
  EXPECT_TRUE(GetFileList({mebibyte, "*" + mebibyte, mebibyte + "/*"}).empty());
  const std::optional<LevelPattern> pattern = LevelPattern::Compile("*" + mebibyte + "*");
  ASSERT_TRUE(pattern);
  EXPECT_FALSE(pattern->Matches("aaa"));
  const std::string author = "-author=" + mebibyte;
  const char* const argv[] = {"-install", mebibyte.c_str(), author.c_str()};
  const ParseResult parsed = ParseOptions(argv);
  EXPECT_EQ(parsed.kind, ParseResult::kError);
  EXPECT_EQ(parsed.error.subject, mebibyte);
}

// Running out of memory while the list is built ends the run as quietly as
// every other failure does, no message, no abort, no core dump, but with
// status 1: the run was cut short.
TEST_F(FaultTest, OutOfMemoryWhileTheListIsBuiltEndsQuietlyWithStatus1) {
  if (testing::kAddressSanitizer) GTEST_SKIP() << "address space cannot be limited under ASan";
  if (testing::kTestsEmulated) GTEST_SKIP() << "qemu-user does not apply setrlimit(RLIMIT_AS)";
  constexpr unsigned long kLimit = 6ul << 20;
  dir_.WriteFile("one", "abc");
  dir_.MakeDir("many");
  // 20,000 names of 240 bytes take over 5 MiB as a list of paths, more than
  // the limit leaves once the program is loaded.
  std::string name(240, 'n');
  for (int i = 0; i < 20000; ++i) {
    std::snprintf(name.data(), 8, "%07d", i);
    name[7] = 'n';
    const int fd = open((dir_ / ("many/" + name)).c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
  }
  // The limit leaves room for an ordinary run.
  Invocation small = testing::ProgramIn(dir_, {"digest", "md5sum", "one"});
  small.address_space_limit = kLimit;
  ASSERT_EQ(testing::Run(small).out, std::string(AnswersFor("md5sum").abc) + "  one\n");

  Invocation big = testing::ProgramIn(dir_, {"digest", "md5sum", "one", "many/*"});
  big.address_space_limit = kLimit;
  const Outcome outcome = testing::Run(big);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 1);
}

// The smallest stack a user can ask for (ulimit -s 32) is enough for every
// kind of run: large buffers live on the heap.
TEST_F(FaultTest, SmallestStack) {
  if (testing::kAddressSanitizer) GTEST_SKIP() << "the sanitizer's own frames need more stack";
  if (testing::kTestsEmulated) GTEST_SKIP() << "qemu-user does not apply setrlimit(RLIMIT_STACK)";
  dir_.MakeDir("d");
  dir_.WriteFile("d/a.txt", "abc");
  const std::string line = AnswersFor("sha256sum").abc;
  const struct {
    std::vector<std::string> argv;
    std::string expected;
  } cases[] = {
      {{"digest", "sha256sum", "d/*.txt"}, line + "  d/a.txt\n"},
      {{"digest", "sha256sum", "*/a.txt"}, line + "  d/a.txt\n"},
      {{"digest", "sha256sum", "d/a.txt"}, line + "  d/a.txt\n"},
      {{"sha256sum"}, line + "\n"},
  };
  for (const auto& c : cases) {
    Invocation inv = testing::ProgramIn(dir_, c.argv, "abc");
    inv.stack_limit = 32 << 10;
    const Outcome outcome = testing::Run(inv);
    EXPECT_EQ(outcome.out, c.expected) << c.argv.back();
    EXPECT_EQ(outcome.status, 0) << c.argv.back();
  }
}

TEST_F(FaultTest, HundredThousandPathArguments) {
  dir_.WriteFile("a", "abc");
  dir_.WriteFile("b", "abc");
  Invocation inv = testing::ProgramIn(dir_, {"digest", "md5sum"});
  for (int i = 0; i < 100000; ++i) inv.argv.push_back(i % 3 == 0 ? "a" : i % 3 == 1 ? "b" : "c");
  const std::string line = AnswersFor("md5sum").abc;
  const Outcome outcome = testing::Run(inv);
  EXPECT_EQ(outcome.out, line + "  a\n" + line + "  b\n");
  EXPECT_EQ(outcome.status, 0);
}

// Every allocation of a run made to fail in turn, as when memory runs out at
// exactly that point: each run that ends there ends with status 1 (2 for an
// option error), nothing on standard error and a prefix of the full output,
// never one with a line missing from its middle; a failure that the run
// gets past (the C library's own, reported and handled) leaves it whole.
class AllocationFailureTest : public FaultTest {
 protected:
  void SetUp() override {
    if (testing::kAddressSanitizer) GTEST_SKIP() << "the sanitizer owns malloc";
    if (testing::ProgramEmulated())
      GTEST_SKIP() << "LD_PRELOAD reaches the emulator, not the program";
  }

  // Runs what `make` gives once to count its allocations, then once with
  // each of them failing; `check` sees each outcome and the failing
  // allocation's number. A run cut short ends with `cut_status`; one that
  // went on ends as the whole run did, with `whole(outcome)` true. A run
  // that got past option parsing prints nothing on standard error.
  void AtEveryAllocation(const std::function<Invocation()>& make,
                         const std::function<void(const Outcome&, unsigned long)>& check,
                         const std::function<bool(const Outcome&)>& whole, int cut_status = 1) {
    const std::string count_file = dir_ / "allocation-count";
    const auto with_shim = [&](std::vector<std::pair<std::string, std::string>> variables) {
      Invocation inv = make();
      inv.environment.push_back({"LD_PRELOAD", DIGEST_FAIL_ALLOCATION_LIBRARY});
      for (auto& [name, value] : variables) inv.environment.push_back({name, value});
      return inv;
    };
    const Outcome counted = testing::Run(with_shim({{"DIGEST_ALLOCATION_COUNT", count_file}}));
    ASSERT_TRUE(whole(counted)) << counted.out << counted.err;
    // A run may make no allocation at all (libc++ reports an option error
    // without one); then there is none to fail.
    unsigned long count = 0;
    ASSERT_TRUE(std::ifstream(count_file) >> count) << "the allocation counter did not report";
    for (unsigned long k = 1; k <= count; ++k) {
      const Outcome outcome =
          testing::Run(with_shim({{"DIGEST_FAIL_ALLOCATION", std::to_string(k)}}));
      if (outcome.status != cut_status) {
        EXPECT_EQ(outcome.status, counted.status) << "allocation " << k << " of " << count;
        EXPECT_TRUE(whole(outcome)) << "allocation " << k << " ended with status " << outcome.status
                                    << " but lost output:\n"
                                    << outcome.out;
      }
      if (cut_status != 2 && counted.err.empty()) {
        EXPECT_EQ(outcome.err, "") << "allocation " << k;
      }
      EXPECT_TRUE(outcome.out.empty() || outcome.out.back() == '\n') << "allocation " << k;
      check(outcome, k);
    }
  }
};

TEST_F(AllocationFailureTest, StandardInput) {
  const std::string full = std::string(AnswersFor("md5sum").abc) + "\n";
  const Invocation inv = testing::ProgramIn(dir_, {"digest", "md5sum"}, " abc\n");
  ASSERT_EQ(testing::Run(inv).out, full);
  AtEveryAllocation([&] { return inv; },
                    [&](const Outcome& outcome, unsigned long k) {
                      EXPECT_TRUE(full.starts_with(outcome.out))
                          << "allocation " << k << ": " << outcome.out;
                    },
                    [&](const Outcome& outcome) { return outcome.out == full; });
}

// An option error ends with status 2 and its message, whatever allocation
// fails; the usage text too, where memory allows. The usage text asked for
// is whole with status 0, or cut short with 1.
TEST_F(AllocationFailureTest, OptionErrorAndHelp) {
  const struct {
    const char* option;
    int cut_status;
  } cases[] = {{"-x", 2}, {"-author=yes", 2}, {"-h", 1}};
  for (const auto& c : cases) {
    const Invocation inv = testing::ProgramIn(dir_, {"digest", c.option});
    const std::string full = testing::Run(inv).err;
    ASSERT_TRUE(full.ends_with("-install string\n    \t\n")) << full;
    // An error's message line comes first, whatever runs out after it.
    const std::string message = c.cut_status == 2 ? full.substr(0, full.find('\n') + 1) : "";
    AtEveryAllocation([&] { return inv; },
                      [&](const Outcome& outcome, unsigned long k) {
                        EXPECT_TRUE(full.starts_with(outcome.err))
                            << "allocation " << k << ": " << outcome.err;
                        EXPECT_TRUE(outcome.err.starts_with(message))
                            << "allocation " << k << ": the message is missing";
                      },
                      [&](const Outcome& outcome) { return outcome.err == full; }, c.cut_status);
  }
}

// Three directories, listed one after another: a listing that runs out of
// memory must end the run, not be skipped.
TEST_F(AllocationFailureTest, FileList) {
  for (const char* d : {"d001", "d002", "d003"}) {
    dir_.MakeDir(d);
    dir_.WriteFile(std::string(d) + "/f01", "abc");
    dir_.WriteFile(std::string(d) + "/f02", "abc");
  }
  const Invocation inv = testing::ProgramIn(dir_, {"digest", "md5sum", "d00[1-3]/f0[12]"});
  const std::string full = testing::Run(inv).out;
  ASSERT_EQ(std::count(full.begin(), full.end(), '\n'), 6) << full;
  AtEveryAllocation([&] { return inv; },
                    [&](const Outcome& outcome, unsigned long k) {
                      EXPECT_TRUE(full.starts_with(outcome.out)) << "allocation " << k << ":\n"
                                                                 << outcome.out;
                    },
                    [&](const Outcome& outcome) { return outcome.out == full; });
}

// Every link the installer made has its line, in every run.
TEST_F(AllocationFailureTest, Installer) {
  int runs = 0;
  std::string target;
  const auto make = [&] {
    target = dir_ / ("i" + std::to_string(runs++));  // each run a directory of its own
    dir_.MakeDir(target.substr(dir_.path().size() + 1));
    return testing::ProgramIn(dir_, {"prog", "-install", target});
  };
  const auto links = [&] {
    int count = 0;
    DIR* listing = opendir(target.c_str());
    while (const dirent* entry = listing ? readdir(listing) : nullptr)
      count += entry->d_name[0] != '.';
    if (listing) closedir(listing);
    return count;
  };
  const auto made_lines = [](const std::string& out) {
    int lines = 0;
    for (std::size_t at = 0; (at = out.find("创建了硬链接\n", at)) != std::string::npos; ++at)
      ++lines;
    return lines;
  };
  const Outcome whole = testing::Run(make());
  ASSERT_EQ(made_lines(whole.out), static_cast<int>(HashNames.size())) << whole.out;
  ASSERT_EQ(links(), static_cast<int>(HashNames.size()));
  AtEveryAllocation(
      make,
      [&](const Outcome& outcome, unsigned long k) {
        EXPECT_EQ(links(), made_lines(outcome.out)) << "allocation " << k << ":\n" << outcome.out;
      },
      [&](const Outcome& outcome) {
        return made_lines(outcome.out) == static_cast<int>(HashNames.size());
      });
}

}  // namespace
}  // namespace digest
