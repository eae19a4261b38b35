// File mode on files that are not in memory, where the program asks the
// kernel to read ahead of its reads: the same lines, in the same order, and
// nothing but regular files opened before their turn.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "digest/read_ahead.h"
#include "support/page_cache.h"
#include "support/process.h"
#include "support/str_hash.h"
#include "support/temp_dir.h"
#include "support/trim.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

using testing::Invocation;
using testing::Outcome;

// Waits until `done` holds, for `seconds` at most; false if it never did.
bool WaitFor(const std::function<bool()>& done, int seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class ReadAheadTest : public ::testing::Test {
 protected:
  // A file of `size` bytes of its own, not in memory.
  std::string WriteCold(const std::string& name, std::size_t size) {
    std::string contents(size, '\0');
    for (std::size_t i = 0; i < size; ++i) contents[i] = static_cast<char>(i * 131 + name[0]);
    dir_.WriteFile(name, contents);
    if (!testing::EvictFromPageCache(dir_ / name)) evictable_ = false;
    return contents;
  }

  // Skips the test where files cannot be pushed out of memory (a tmpfs):
  // there nothing is read ahead.
  void RequireColdFiles() {
    if (!evictable_) GTEST_SKIP() << "the page cache keeps the files here (tmpfs?)";
  }

  std::string Line(const std::string& contents, const std::string& path) const {
    return testing::StrHash(md5_, contents) + "  " + path + "\n";
  }

  testing::TempDir dir_;
  const Tool md5_ = *FindTool("md5sum");
  bool evictable_ = true;
};

// The files named in the strace log `log` that were asked for ahead of
// their turn: opened by name to be looked at (O_PATH), then asked for
// (WILLNEED), both before the open of their turn.
std::set<std::string> AskedBeforeTheirTurn(const std::string& log) {
  std::set<std::string> asked, turned;
  std::string looked_at;
  std::istringstream calls(log);
  for (std::string call; std::getline(calls, call);) {
    const std::size_t quote = call.find('"');
    if (call.starts_with("open") && quote != std::string::npos &&
        call.find("AT_FDCWD") != std::string::npos) {
      const std::string name = call.substr(quote + 1, call.find('"', quote + 1) - quote - 1);
      if (call.find("O_PATH") != std::string::npos) {
        looked_at = name;
      } else {
        turned.insert(name);
      }
    } else if (call.find("POSIX_FADV_WILLNEED") != std::string::npos && !looked_at.empty()) {
      if (!turned.contains(looked_at)) asked.insert(looked_at);
      looked_at.clear();
    }
  }
  return asked;
}

// Counts the opens of one file as they happen: inotify's IN_OPEN, which a
// failed open does not raise. Closes are watched too, so that two opens
// in a row with a close between them are not merged into one event.
class OpenCounter {
 public:
  explicit OpenCounter(const std::string& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    EXPECT_GE(inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_CLOSE), 0) << path;
  }
  ~OpenCounter() { close(fd_); }

  // The opens since the last call.
  int Opens() {
    alignas(inotify_event) char buffer[4096];
    int opens = 0;
    for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        opens += (event->mask & IN_OPEN) != 0;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return opens;
  }

 private:
  int fd_;
};

// On overlayfs, the root of most containers, a read that may not wait is
// refused; the files not in memory are read ahead all the same, each one
// after the first asked for at once, and the lines are as ever. The overlay
// is mounted in a mount namespace of the run's own.
TEST_F(ReadAheadTest, FilesOnAnOverlayAreReadAhead) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting an overlay needs root";
  if (testing::ProgramEmulated()) GTEST_SKIP() << "strace would see the emulator's calls";
  if (testing::kAddressSanitizer) GTEST_SKIP() << "the sanitizer's leak check stops under strace";
  ASSERT_EQ(access(testing::kStrace, X_OK), 0) << "no strace (Debian package strace)";
  for (const char* made : {"lower", "upper", "work", "merged"}) dir_.MakeDir(made);
  std::string lines;
  std::set<std::string> later;
  for (int i = 0; i < 8; ++i) {
    const std::string name = "f" + std::to_string(i);
    lines += Line(WriteCold("lower/" + name, (32 + 2 * i) << 10), "merged/" + name);
    if (i > 0) later.insert("merged/" + name);
  }
  RequireColdFiles();
  Invocation inv;
  inv.executable = "/usr/bin/unshare";
  inv.working_directory = dir_.path();
  inv.argv = {"unshare",
              "--mount",
              "--propagation",
              "private",
              "sh",
              "-c",
              "mount -t overlay overlay -o lowerdir=lower,upperdir=upper,workdir=work merged || "
              "exit 125; exec \"$@\"",
              "sh",
              testing::kStrace,
              "-o",
              dir_ / "calls.log",
              "-e",
              "trace=/fadvise,/open",
              DIGEST_EXECUTABLE,
              "md5sum",
              "merged/*"};
  const Outcome outcome = testing::Run(inv);
  if (outcome.status == 125) GTEST_SKIP() << "no overlay could be mounted: " << outcome.err;
  EXPECT_EQ(outcome.out, lines);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(AskedBeforeTheirTurn(testing::ReadFile(dir_ / "calls.log")), later)
      << testing::ReadFile(dir_ / "calls.log");
}

// On a file system that tells a cold read: each file after the first is
// asked for before its turn, by the program's calls, whatever the load.
TEST_F(ReadAheadTest, FilesAfterTheFirstAreAskedForBeforeTheirTurn) {
  if (testing::ProgramEmulated()) GTEST_SKIP() << "strace would see the emulator's calls";
  if (testing::kAddressSanitizer) GTEST_SKIP() << "the sanitizer's leak check stops under strace";
  ASSERT_EQ(access(testing::kStrace, X_OK), 0) << "no strace (Debian package strace)";
  std::string lines;
  std::set<std::string> later;
  for (int i = 0; i < 8; ++i) {
    const std::string name = "f" + std::to_string(i);
    lines += Line(WriteCold(name, (32 + 2 * i) << 10), name);
    if (i > 0) later.insert(name);
  }
  RequireColdFiles();
  const Outcome outcome =
      testing::Run(testing::UnderStrace(testing::ProgramIn(dir_, {"digest", "md5sum", "f*"}),
                                        {"-o", dir_ / "calls.log", "-e", "trace=/fadvise,/open"}));
  EXPECT_EQ(outcome.out, lines);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(AskedBeforeTheirTurn(testing::ReadFile(dir_ / "calls.log")), later)
      << testing::ReadFile(dir_ / "calls.log");
}

// A named pipe is opened at its turn alone, though the files around it are
// read ahead: until its writer comes, after the files before it are
// printed, nothing has opened it.
TEST_F(ReadAheadTest, NamedPipeIsNotOpenedBeforeItsTurn) {
  const std::string a = WriteCold("a", 1 << 20), b = WriteCold("b", 1 << 20);
  const std::string d = WriteCold("d", 1 << 20);
  RequireColdFiles();
  ASSERT_EQ(mkfifo((dir_ / "c-fifo").c_str(), 0644), 0);
  OpenCounter pipe(dir_ / "c-fifo");
  dir_.WriteFile("out", "");
  Invocation inv = testing::ProgramIn(dir_, {"digest", "md5sum", "?", "c-fifo"});
  inv.stdout_path = dir_ / "out";
  std::thread writer([&] {
    int fd = -1;
    const bool opened = WaitFor([&] {
      EXPECT_EQ(pipe.Opens(), 0) << "the pipe was opened before its turn";
      // Once this open succeeds, the program is at the pipe, and so has
      // printed every line before it.
      fd = open((dir_ / "c-fifo").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      return fd >= 0;
    });
    ASSERT_TRUE(opened) << "the program never opened the pipe";
    EXPECT_EQ(testing::ReadFile(dir_ / "out"), Line(a, "a") + Line(b, "b"));
    fcntl(fd, F_SETFL, 0);
    EXPECT_EQ(write(fd, "abc", 3), 3);
    close(fd);
  });
  const Outcome outcome = testing::Run(inv);
  writer.join();
  EXPECT_EQ(testing::ReadFile(dir_ / "out"),
            Line(a, "a") + Line(b, "b") + Line("abc", "c-fifo") + Line(d, "d"));
  EXPECT_EQ(outcome.status, 0);
}

// A character device between files read ahead is opened once, at its turn.
TEST_F(ReadAheadTest, DeviceIsOpenedOnlyAtItsTurn) {
  const std::string a = WriteCold("a", 1 << 20), c = WriteCold("c", 1 << 20);
  RequireColdFiles();
  // A device node of our own (the null device's numbers): no other program
  // opens it.
  if (mknod((dir_ / "b-null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "cannot make a device node here (root only): errno " << errno;
  }
  OpenCounter device(dir_ / "b-null");
  const Outcome outcome = testing::RunIn(dir_, {"digest", "md5sum", "a", "b-null", "c"});
  EXPECT_EQ(outcome.out, Line(a, "a") + Line("", "b-null") + Line(c, "c"));
  EXPECT_EQ(device.Opens(), 1);
}

// A path swapped, in a tight loop, between a regular file and a named pipe
// (or a link to a device of our own) while the files before it are read
// cold, and so it is read ahead: over many runs, neither is opened before
// its turn. A named pipe before the swapped names holds the program until
// the swapping has stopped; every line is then what it is without
// read-ahead.
TEST_F(ReadAheadTest, PathSwappedWithAPipeOrADeviceIsNeverOpenedAhead) {
  if (testing::ProgramEmulated()) {
    GTEST_SKIP() << "under qemu-user, which may lack preadv2 (7.2 does), the program may read "
                    "nothing ahead";
  }
  const std::string contents = "the regular file";
  dir_.WriteFile("file", contents);
  ASSERT_EQ(mkfifo((dir_ / "other-fifo").c_str(), 0644), 0);
  std::vector<std::pair<std::string, std::string>> others = {{"other-fifo", "other-fifo"}};
  if (mknod((dir_ / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    ASSERT_EQ(symlink("null", (dir_ / "other-device").c_str()), 0);
    others.push_back({"other-device", "null"});
  }
  // Sixteen names for the swapped path: sixteen hints a run.
  std::vector<std::string> argv = {"digest", "md5sum", "a", "b-gate"};
  std::string tail;
  for (int i = 10; i < 26; ++i) {
    const std::string name = "s" + std::to_string(i);
    ASSERT_EQ(symlink("file", (dir_ / name).c_str()), 0);
    argv.push_back(name);
    tail += Line(contents, name);
  }
  for (const auto& names : others) {
    // Named, not bound: the threads below capture them.
    const std::string other = names.first, watched = names.second;
    SCOPED_TRACE(other);
    for (int run = 0; run < 30; ++run) {
      const std::string a = WriteCold("a", 2 << 20);
      RequireColdFiles();
      unlink((dir_ / "b-gate").c_str());
      ASSERT_EQ(mkfifo((dir_ / "b-gate").c_str(), 0644), 0);
      OpenCounter opens(dir_ / watched);
      std::atomic<bool> swapping = true;
      std::thread swapper([&] {
        while (swapping) {
          renameat2(AT_FDCWD, (dir_ / "file").c_str(), AT_FDCWD, (dir_ / other).c_str(),
                    RENAME_EXCHANGE);
        }
      });
      std::thread gate([&] {
        const int fd = testing::OpenFifoForWriting(dir_ / "b-gate");
        swapping = false;
        swapper.join();
        struct stat status;
        if (stat((dir_ / "file").c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
          renameat2(AT_FDCWD, (dir_ / "file").c_str(), AT_FDCWD, (dir_ / other).c_str(),
                    RENAME_EXCHANGE);
        }
        EXPECT_EQ(opens.Opens(), 0) << "opened before its turn, run " << run;
        if (fd >= 0) {
          EXPECT_EQ(write(fd, "abc", 3), 3);
          close(fd);
        }
      });
      const Outcome outcome = testing::Run(testing::ProgramIn(dir_, argv));
      gate.join();
      ASSERT_EQ(outcome.out, Line(a, "a") + Line("abc", "b-gate") + tail) << "run " << run;
    }
  }
}

// With descriptors for the standard streams and one file alone, and with
// one more, every line is still printed.
TEST_F(ReadAheadTest, FewDescriptorsLoseNoLine) {
  if (testing::ProgramEmulated()) GTEST_SKIP() << "the emulator needs descriptors of its own";
  std::string expected;
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    names.push_back("f" + std::to_string(100 + i));
    expected += Line(WriteCold(names.back(), 64 << 10), names.back());
  }
  RequireColdFiles();
  for (const unsigned long limit : {4ul, 5ul, 16ul}) {
    // UBSan checks each virtual call's object through a pipe of its own,
    // and with no descriptor left it reports the object invalid.
    if (testing::kAddressSanitizer && limit < 16) {
      std::printf("RLIMIT_NOFILE %lu skipped: the sanitizers need descriptors of their own\n",
                  limit);
      continue;
    }
    for (const std::string& name : names) testing::EvictFromPageCache(dir_ / name);
    Invocation inv = testing::ProgramIn(dir_, {"digest", "md5sum", "f*"});
    inv.open_files_limit = limit;
    const Outcome outcome = testing::Run(inv);
    EXPECT_EQ(outcome.out, expected) << "RLIMIT_NOFILE " << limit;
    EXPECT_EQ(outcome.status, 0);
  }
}

// A file read ahead and then replaced, removed or made unreadable before its
// turn is digested, or skipped, as it is at its turn. A named pipe before it
// holds the program until the change is made.
TEST_F(ReadAheadTest, FileChangedAfterItWasReadAheadIsTakenAsItIsAtItsTurn) {
  if (testing::ProgramEmulated()) {
    GTEST_SKIP() << "under qemu-user, which may lack preadv2 (7.2 does), the program cannot "
                    "tell that a read would wait, and may read nothing ahead";
  }
  const std::string replaced = "what is there at its turn";
  const struct {
    const char* what;
    std::function<void(const std::string& path)> change;
    bool line;
  } cases[] = {
      {"replaced",
       [&](const std::string& path) {
         dir_.WriteFile("new", replaced);
         ASSERT_EQ(rename((dir_ / "new").c_str(), path.c_str()), 0);
       },
       true},
      {"removed", [](const std::string& path) { ASSERT_EQ(unlink(path.c_str()), 0); }, false},
      {"unreadable", [](const std::string& path) { ASSERT_EQ(chmod(path.c_str(), 0), 0); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string a = WriteCold("a", 1 << 20);
    WriteCold("c", 256 << 10);
    RequireColdFiles();
    unlink((dir_ / "b-fifo").c_str());
    ASSERT_EQ(mkfifo((dir_ / "b-fifo").c_str(), 0644), 0);
    Invocation inv = testing::ProgramIn(dir_, {"digest", "md5sum", "a", "b-fifo", "c"});
    // Root reads any file; run as an ordinary user where we are root.
    std::string why;
    if (!testing::RunUnprivileged(inv, dir_, why)) GTEST_SKIP() << why;
    std::thread writer([&] {
      const int fd = testing::OpenFifoForWriting(dir_ / "b-fifo");
      ASSERT_GE(fd, 0);
      // The program is at the pipe: c, after it, has been read ahead (a hint
      // may come to nothing on a loaded machine: then this run shows only
      // that c is taken as it is at its turn).
      if (!WaitFor([&] { return testing::ResidentPages(dir_ / "c") > 0; }, 5)) {
        std::printf("%s: c was not read ahead in this run\n", c.what);
      }
      c.change(dir_ / "c");
      EXPECT_EQ(write(fd, "abc", 3), 3);
      close(fd);
    });
    const Outcome outcome = testing::Run(inv);
    writer.join();
    EXPECT_EQ(outcome.out,
              Line(a, "a") + Line("abc", "b-fifo") + (c.line ? Line(replaced, "c") : ""));
    chmod((dir_ / "c").c_str(), 0644);
  }
}

// Standard input that is a file not in memory: read ahead as well, and the
// same digest as when it is in memory; from where it starts, too.
TEST_F(ReadAheadTest, StandardInputFromAFile) {
  const std::string contents = WriteCold("in", 40 << 20);
  RequireColdFiles();
  Invocation inv = testing::ProgramIn(dir_, {"digest", "sha256sum"});
  inv.stdin_path = dir_ / "in";
  const Tool sha256 = *FindTool("sha256sum");
  EXPECT_EQ(testing::Run(inv).out,
            testing::StrHash(sha256, testing::TrimWhiteSpace(contents)) + "\n");
  if (!testing::EvictFromPageCache(dir_ / "in")) {
    GTEST_SKIP() << "the page cache keeps the files here (tmpfs?)";
  }
  Invocation skipped = inv;
  skipped.executable = "/bin/sh";
  skipped.argv = {"sh", "-c", "dd bs=1000 skip=1 count=0 2>/dev/null; exec \"$0\" sha256sum",
                  DIGEST_EXECUTABLE};
  EXPECT_EQ(testing::Run(skipped).out,
            testing::StrHash(sha256, testing::TrimWhiteSpace(contents.substr(1000))) + "\n");
}

}  // namespace
}  // namespace digest
