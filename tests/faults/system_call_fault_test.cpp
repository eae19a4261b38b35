// Every system call of a run made to fail in turn, at each of its
// occurrences after start-up, by strace's fault injection: interrupted calls
// (EINTR) and failed hints must change nothing; running out of memory
// (ENOMEM) ends the run with status 1 (an option error with 2) and a
// whole-line prefix of the full output; any other error (EIO) costs at most
// the lines of what could not be used.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/page_cache.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace digest {
namespace {

using testing::Invocation;
using testing::Outcome;

struct Call {
  std::string name;
  int occurrence;  // among the calls of that name since the process began
  bool hint;       // a hint, or the run's confinement: its failure changes nothing
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// True when every line of `part` is a line of `whole`, in the same order.
bool IsSubsequenceOfLines(const std::string& part, const std::string& whole) {
  if (!part.empty() && part.back() != '\n') return false;
  const std::vector<std::string> all = Lines(whole);
  std::size_t at = 0;
  for (const std::string& line : Lines(part)) {
    while (at < all.size() && all[at] != line) ++at;
    if (at == all.size()) return false;
    ++at;
  }
  return true;
}

bool IsWholeLinePrefix(const std::string& part, const std::string& whole) {
  return whole.starts_with(part) && (part.empty() || part.back() == '\n');
}

// The calls that the program itself makes: those after the first of main's
// own (it first asks whether standard input is open, or reports an option
// error), less the memory calls that the allocation sweep covers. Names as
// strace gives them for the program's architecture: 32-bit targets have
// fcntl64, mmap2, and fadvise64_64 or arm_fadvise64_64.
std::vector<Call> CallsAfterStartUp(const std::string& log) {
  static const char* const kSkipped[] = {"brk",    "mmap",     "mmap2",   "munmap",
                                         "mremap", "mprotect", "madvise", "exit_group"};
  std::vector<Call> calls;
  std::map<std::string, int> seen;
  bool started = false;
  for (const std::string& line : Lines(log)) {
    const std::size_t paren = line.find('(');
    if (paren == std::string::npos || line.starts_with("+++") || line.starts_with("---")) continue;
    const std::string name = line.substr(0, paren);
    const int occurrence = ++seen[name];
    started = started || line.starts_with("fcntl(0, F_GETFD)") ||
              line.starts_with("fcntl64(0, F_GETFD)") || line.starts_with("writev(2, ");
    if (!started) continue;
    bool skipped = false;
    for (const char* memory : kSkipped) skipped = skipped || name == memory;
    const bool hint =
        name.find("fadvise64") != std::string::npos ||
        line.find("F_SETPIPE_SZ") != std::string::npos ||
        line.find("AT_STATX_DONT_SYNC") != std::string::npos ||
        (name.find("open") != std::string::npos &&
         (line.find("O_NONBLOCK") != std::string::npos ||
          line.find("O_PATH") != std::string::npos || line.find("\"/sys/") != std::string::npos)) ||
        name.find("lseek") != std::string::npos || name.starts_with("landlock_") ||
        line.find("PR_SET_NO_NEW_PRIVS") != std::string::npos;
    if (!skipped) calls.push_back({name, occurrence, hint});
  }
  return calls;
}

class SystemCallFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing::kAddressSanitizer) GTEST_SKIP() << "the sanitizer makes system calls of its own";
    if (testing::ProgramEmulated())
      GTEST_SKIP() << "strace would see the emulator's calls, not ours";
    ASSERT_EQ(access(testing::kStrace, X_OK), 0) << "no strace (Debian package strace)";
  }

  using Check = std::function<void(const Outcome& faulty, const Outcome& whole, int error)>;

  // Runs `make()` once under strace to learn its calls and its undisturbed
  // outcome, then once per call, occurrence and error with that one call
  // failing; `check` judges each, `reset` runs before every run. A failure
  // of the call `fatal` (but an interruption) ends the run with status 1
  // and no line.
  void AtEveryCall(
      const std::string& scenario, const std::function<Invocation()>& make, const Check& check,
      const std::function<void()>& reset = [] {}, const std::string& fatal = "") {
    const std::string log = dir_ / "calls.log";
    reset();
    const Outcome whole = testing::Run(testing::UnderStrace(make(), {"-o", log}));
    const std::vector<Call> calls = CallsAfterStartUp(testing::ReadFile(log));
    ASSERT_GT(calls.size(), 3u) << scenario << ": no calls found after start-up";
    int runs = 0;
    std::map<std::string, int> names;
    hints_ = 0;
    for (const Call& call : calls) {
      ++names[call.name];
      hints_ += call.hint;
      for (const auto& [error, error_name] : kErrors) {
        reset();
        const Outcome faulty = testing::Run(
            testing::UnderStrace(make(), {"-o", "/dev/null", "-e", "trace=" + call.name, "-e",
                                          "inject=" + call.name + ":error=" + error_name +
                                              ":when=" + std::to_string(call.occurrence)}));
        ++runs;
        SCOPED_TRACE(scenario + ": " + call.name + " #" + std::to_string(call.occurrence) +
                     " fails with " + error_name);
        // Out of memory where going on would lose a line ends the run
        // with status 1 (an option error keeps its 2); any failure that
        // the run gets past leaves it as it was.
        if (call.name == fatal && error != EINTR) {
          EXPECT_EQ(faulty.out, "");
          EXPECT_EQ(faulty.err, "");
          EXPECT_EQ(faulty.status, 1);
          continue;
        }
        const int cut_status = whole.status == 2 ? 2 : 1;
        const bool cut = error == ENOMEM && !call.hint && faulty.status == cut_status;
        if (error == EINTR || call.hint || (error == ENOMEM && !cut)) {
          EXPECT_EQ(faulty.out, whole.out);
          EXPECT_EQ(faulty.err, whole.err);
        }
        if (!cut) {
          EXPECT_EQ(faulty.status, whole.status);
        }
        check(faulty, whole, error);
      }
    }
    std::string list;
    for (const auto& [name, count] : names) list += " " + name + "×" + std::to_string(count);
    std::printf("%s: %zu calls (%s), %d of them hints, 3 errors, %d runs\n", scenario.c_str(),
                calls.size(), list.c_str() + 1, hints_, runs);
  }

  // For the digest runs: nothing on standard error; out of memory leaves a
  // whole-line prefix, any other error a selection of the lines.
  static void CheckDigestRun(const Outcome& faulty, const Outcome& whole, int error) {
    EXPECT_EQ(faulty.err, "");
    if (error == ENOMEM) {
      EXPECT_TRUE(IsWholeLinePrefix(faulty.out, whole.out)) << faulty.out;
    } else {
      EXPECT_TRUE(IsSubsequenceOfLines(faulty.out, whole.out)) << faulty.out;
    }
  }

  static constexpr std::pair<int, const char*> kErrors[] = {
      {EINTR, "EINTR"}, {ENOMEM, "ENOMEM"}, {EIO, "EIO"}};
  testing::TempDir dir_;
  int hints_ = 0;  // hint calls among those the last sweep made fail
};

TEST_F(SystemCallFaultTest, FileList) {
  for (const char* d : {"d1", "d2"}) {
    dir_.MakeDir(d);
    for (const char* f : {"/f1", "/f2"}) dir_.WriteFile(std::string(d) + f, std::string(d) + f);
  }
  dir_.WriteFile("a.txt", "a");
  dir_.WriteFile("b.txt", "b");
  const auto one_level = [&] {
    return testing::ProgramIn(dir_, {"digest", "sha256sum", "*.txt", "d1/f1"});
  };
  ASSERT_EQ(Lines(testing::Run(one_level()).out).size(), 3u);
  AtEveryCall("file list, one pattern level", one_level, CheckDigestRun);
  const auto two_levels = [&] { return testing::ProgramIn(dir_, {"digest", "md5sum", "d*/f*"}); };
  ASSERT_EQ(Lines(testing::Run(two_levels()).out).size(), 4u);
  AtEveryCall("file list, two pattern levels", two_levels, CheckDigestRun);
}

// Files that are not in memory, so that the first read waits and the rest
// is read ahead: two of them, a named pipe's place between them taken by
// a device, and one in a directory.
TEST_F(SystemCallFaultTest, FilesReadAhead) {
  dir_.MakeDir("d");
  const std::vector<std::string> files = {"a.txt", "c.txt", "d/e.txt"};
  for (const std::string& file : files) dir_.WriteFile(file, std::string(100000, file[0]));
  ASSERT_EQ(symlink("/dev/null", (dir_ / "b-null").c_str()), 0);
  const auto evict = [&] {
    for (const std::string& file : files) {
      ASSERT_TRUE(testing::EvictFromPageCache(dir_ / file)) << "the page cache keeps " << file;
    }
  };
  if (!testing::EvictFromPageCache(dir_ / files[0])) {
    GTEST_SKIP() << "the page cache keeps the files here (tmpfs?)";
  }
  const auto make = [&] {
    return testing::ProgramIn(dir_, {"digest", "sha1sum", "*.txt", "b-null", "d/*"});
  };
  evict();
  ASSERT_EQ(Lines(testing::Run(make()).out).size(), 4u);
  AtEveryCall("files read ahead", make, CheckDigestRun, evict);
  EXPECT_GE(hints_, 6) << "the files were not read ahead";
}

// A read that may not wait answered at every occurrence as a kernel, a
// file system or an emulator without it answers (ENOSYS, EOPNOTSUPP,
// EINVAL), or as a device that is never ready (EAGAIN): the same lines, from
// files and from standard input, in memory or not.
TEST_F(SystemCallFaultTest, ReadsThatMayNotWaitRefusedEverywhere) {
  const std::vector<std::string> files = {"a.txt", "b.txt", "c.txt"};
  for (const std::string& file : files) dir_.WriteFile(file, std::string(3 << 20, file[0]));
  const bool cold = testing::EvictFromPageCache(dir_ / files[0]);
  const auto evict = [&] {
    for (const std::string& file : files) testing::EvictFromPageCache(dir_ / file);
  };
  const auto whole_files = testing::Run(testing::ProgramIn(dir_, {"digest", "md5sum", "*.txt"}));
  ASSERT_EQ(Lines(whole_files.out).size(), 3u);
  Invocation from_stdin = testing::ProgramIn(dir_, {"digest", "md5sum"});
  from_stdin.stdin_path = dir_ / "b.txt";
  const auto whole_stdin = testing::Run(from_stdin);
  ASSERT_EQ(Lines(whole_stdin.out).size(), 1u);
  for (const char* error : {"ENOSYS", "EOPNOTSUPP", "EINVAL", "EAGAIN"}) {
    for (const bool evicted : {false, true}) {
      if (evicted && !cold) continue;
      SCOPED_TRACE(std::string(error) + (evicted ? ", files not in memory" : ", in memory"));
      const std::vector<std::string> inject = {"-o", "/dev/null",
                                               "-e", "trace=preadv2",
                                               "-e", "inject=preadv2:error=" + std::string(error)};
      if (evicted) evict();
      const Outcome files_run = testing::Run(
          testing::UnderStrace(testing::ProgramIn(dir_, {"digest", "md5sum", "*.txt"}), inject));
      EXPECT_EQ(files_run.out, whole_files.out);
      EXPECT_EQ(files_run.status, 0);
      if (evicted) evict();
      const Outcome stdin_run = testing::Run(testing::UnderStrace(from_stdin, inject));
      EXPECT_EQ(stdin_run.out, whole_stdin.out);
      EXPECT_EQ(stdin_run.status, 0);
    }
  }
}

// A pipe whose writer is late: the program's read would wait, and it asks
// for a larger pipe. That request refused, for want of memory too, changes
// nothing: it is a hint.
TEST_F(SystemCallFaultTest, LargerPipeRefused) {
  const std::string log = dir_ / "calls.log";
  // The writer is later each time until the read is seen to wait.
  for (const int delay : {200, 1000, 5000}) {
    Invocation late = testing::ProgramIn(dir_, {"digest", "md5sum"}, "abc");
    late.input_delay_ms = delay;
    const Outcome whole =
        testing::Run(testing::UnderStrace(late, {"-o", log, "-e", "trace=/^fcntl"}));
    ASSERT_EQ(whole.status, 0);
    int occurrence = 0;
    std::string name;
    for (const std::string& line : Lines(testing::ReadFile(log))) {
      if (!line.starts_with("fcntl")) continue;
      ++occurrence;
      if (line.find("F_SETPIPE_SZ") == std::string::npos) continue;
      name = line.substr(0, line.find('('));
      break;
    }
    if (name.empty()) continue;
    for (const char* error : {"ENOMEM", "EPERM", "EBUSY"}) {
      const Outcome refused = testing::Run(testing::UnderStrace(
          late, {"-o", "/dev/null", "-e", "trace=" + name, "-e",
                 "inject=" + name + ":error=" + error + ":when=" + std::to_string(occurrence)}));
      EXPECT_EQ(refused.out, whole.out) << error;
      EXPECT_EQ(refused.err, "") << error;
      EXPECT_EQ(refused.status, 0) << error;
    }
    return;
  }
  ADD_FAILURE() << "no read of a late pipe waited: the pipe was never enlarged";
}

// Under a tool's own name, so that the executable's path decides the tool.
TEST_F(SystemCallFaultTest, StandardInput) {
  const auto make = [&] { return testing::ProgramIn(dir_, {"sha3sum256"}, " abc \n"); };
  AtEveryCall("standard input", make, CheckDigestRun);
}

// Each line either the same or, where its link failed, the failure line;
// none at all when the executable or the directory could not be had.
TEST_F(SystemCallFaultTest, Installer) {
  dir_.MakeDir("links");
  const std::string target = dir_ / "links";
  const auto make = [&] { return testing::ProgramIn(dir_, {"prog", "-install", "links"}); };
  const auto reset = [&] {
    DIR* listing = opendir(target.c_str());
    while (const dirent* entry = listing ? readdir(listing) : nullptr) {
      if (entry->d_name[0] != '.') unlink((target + "/" + entry->d_name).c_str());
    }
    if (listing) closedir(listing);
  };
  AtEveryCall(
      "installer", make,
      [](const Outcome& faulty, const Outcome& whole, int error) {
        EXPECT_EQ(faulty.err, "");
        if (error == ENOMEM) {
          EXPECT_TRUE(IsWholeLinePrefix(faulty.out, whole.out)) << faulty.out;
          return;
        }
        // A failed write loses its line; every other line is whole.
        std::string either;
        for (std::string line : Lines(whole.out)) {
          either += line + "\n";
          line.replace(line.rfind(" 创建了硬链接"), std::string::npos, " 创建链接错误");
          either += line + "\n";
        }
        EXPECT_TRUE(IsSubsequenceOfLines(faulty.out, either)) << faulty.out;
      },
      // Without its own path it has nothing to link to.
      reset, "readlink");
}

// An option error ends with status 2 whatever fails, and with its message
// unless the failing call is the very write of it.
TEST_F(SystemCallFaultTest, OptionError) {
  const auto make = [&] { return testing::ProgramIn(dir_, {"digest", "-x"}); };
  AtEveryCall("option error", make, [](const Outcome& faulty, const Outcome& whole, int error) {
    EXPECT_EQ(faulty.out, "");
    if (error == ENOMEM) {
      EXPECT_TRUE(IsWholeLinePrefix(faulty.err, whole.err)) << faulty.err;
    } else {
      EXPECT_TRUE(IsSubsequenceOfLines(faulty.err, whole.err)) << faulty.err;
    }
  });
}

}  // namespace
}  // namespace digest
