// Reading ahead: what the reader asks of the kernel, seen through a fake of
// its calls (nothing while warm; once cold, what the plan and the device
// call for); then file mode on files that are not in memory, where the
// program asks the kernel to read ahead of its reads: the same lines, in the
// same order, and nothing but regular files opened before their turn.
#include "digest/read_ahead.h"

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
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/page_cache.h"
#include "support/process.h"
#include "support/str_hash.h"
#include "support/temp_dir.h"
#include "support/trim.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kStep = ReadAheadPlan::kStep;
constexpr std::uint64_t kWindow = ReadAheadPlan::kWindow;

// Files that the reader reads through the fake: regular files by
// descriptor, each of a size, at a position; the list's paths by name.
// Whether a read may find its bytes in memory is the test's to say; every
// hint is recorded.
class FakeCalls final : public ReadCalls {
 public:
  struct File {
    std::uint64_t size;
    std::uint64_t position = 0;
  };
  struct WillNeedRequest {
    int fd;
    std::uint64_t offset, length;
  };

  // What a probe finds: the script's outcomes first, then `in_memory`.
  std::vector<ReadInMemory::Outcome> script;
  ReadInMemory::Outcome in_memory = ReadInMemory::kRead;
  std::optional<std::uint64_t> device_read_ahead = 256 << 10;
  // What a look at a file's pages finds (InMemory): nullopt, that it cannot.
  std::optional<bool> held;
  std::map<int, File> files;
  std::map<std::string, std::uint64_t> list_sizes;  // absent: no regular file

  // A clock: a read where the probe before it found that it would wait
  // moves it on by `wait_ns`; the digest of each block, between reads, by
  // `hash_ns` (ReadTurn).
  std::uint64_t clock = 0, hash_ns = 10'000, wait_ns = 1'000'000;
  bool would_wait = false;

  int probes = 0, page_looks = 0, sequential = 0, larger_pipe = 0, positions = 0, device_looks = 0;
  std::vector<WillNeedRequest> will_need;
  std::vector<std::pair<std::string, std::uint64_t>> started;  // StartOfFile: path, length

  int Hints() const {
    return sequential + larger_pipe + static_cast<int>(will_need.size() + started.size());
  }

  std::optional<std::size_t> Read(int fd, void*, std::size_t size) override {
    if (std::exchange(would_wait, false)) clock += wait_ns;
    File& file = files.at(fd);
    const std::size_t got = std::min<std::uint64_t>(size, file.size - file.position);
    file.position += got;
    return got;
  }
  ReadInMemory ReadIfInMemory(int fd, void* buffer, std::size_t size) override {
    const ReadInMemory::Outcome outcome =
        static_cast<std::size_t>(probes) < script.size() ? script[probes] : in_memory;
    ++probes;
    would_wait = outcome == ReadInMemory::kWouldWait;
    if (outcome != ReadInMemory::kRead) return {outcome};
    return {ReadInMemory::kRead, *Read(fd, buffer, size)};
  }
  std::optional<bool> InMemory(int, std::uint64_t, std::uint64_t) override {
    ++page_looks;
    if (held && !*held) would_wait = true;
    return held;
  }
  std::optional<std::uint64_t> Position(int fd) override {
    ++positions;
    return files.at(fd).position;
  }
  std::optional<std::uint64_t> SequentialReadAhead(std::uint64_t) override {
    ++device_looks;
    return device_read_ahead;
  }
  void Sequential(int) override { ++sequential; }
  void LargerPipe(int) override { ++larger_pipe; }
  void WillNeed(int fd, std::uint64_t offset, std::uint64_t length) override {
    will_need.push_back({fd, offset, length});
  }
  std::uint64_t Nanoseconds() override { return clock; }
  std::optional<std::uint64_t> StartOfFile(const std::string& path, std::uint64_t length,
                                           std::uint64_t step) override {
    EXPECT_EQ(step, kStep);
    started.push_back({path, length});
    const auto found = list_sizes.find(path);
    if (found == list_sizes.end()) return std::nullopt;
    return found->second;
  }
};

class ReadAheadUnitTest : public ::testing::Test {
 protected:
  // Makes the list's files, regular ones of `sizes`, each its descriptor
  // (10 + its index).
  void MakeList(const std::vector<std::uint64_t>& sizes) {
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      list_.push_back("f" + std::to_string(i));
      calls_.list_sizes[list_.back()] = sizes[i];
      calls_.files[Fd(i)] = {sizes[i]};
    }
  }
  static int Fd(std::size_t turn) { return static_cast<int>(10 + turn); }

  // Reads the list's file at `turn` to its end in 8192-byte blocks, as
  // FileHash does; returns the bytes read. `each` runs after every read.
  std::uint64_t ReadTurn(
      ReadAhead& reader, std::size_t turn, const std::function<void()>& each = [] {}) {
    reader.Begin(turn, {Fd(turn), OpenFile::kRegular, calls_.files.at(Fd(turn)).size, 7, 0});
    std::uint64_t total = 0;
    char buffer[8192];
    for (;;) {
      const std::optional<std::size_t> got = reader.Read(buffer, sizeof buffer);
      EXPECT_TRUE(got);
      if (!got || *got == 0) return total;
      total += *got;
      calls_.clock += calls_.hash_ns;
      each();
    }
  }

  FakeCalls calls_;
  std::vector<std::string> list_;
};

// From memory, reads are all there is: one in each interval may not wait,
// and nothing is asked for, of this file or of those after it.
TEST_F(ReadAheadUnitTest, WarmRunAsksForNothing) {
  MakeList({5 * kMiB + 1, 100, 0, 3 * kMiB});
  ReadAhead reader(list_, calls_);
  for (std::size_t turn = 0; turn < list_.size(); ++turn) {
    EXPECT_EQ(ReadTurn(reader, turn), calls_.files.at(Fd(turn)).size);
  }
  EXPECT_EQ(calls_.Hints(), 0);
  EXPECT_EQ(calls_.device_looks + calls_.positions, 0);
  // The first read of each file and one a MiB after it, the one that finds
  // the end included: 6 + 1 + 1 + 4.
  EXPECT_EQ(calls_.probes, 12);
}

// Once a read would wait, on a device whose own read-ahead is small, the
// kernel's carries the file while its reads need not wait.
TEST_F(ReadAheadUnitTest, KernelCarriesTheFileWhileItKeepsUp) {
  MakeList({20 * kMiB, kMiB});
  calls_.script = {ReadInMemory::kWouldWait};
  ReadAhead reader(list_, calls_);
  ReadTurn(reader, 0);
  EXPECT_EQ(calls_.sequential, 1);
  EXPECT_TRUE(calls_.will_need.empty());
  // The first read's; then, after an interval for the kernel's read-ahead
  // to grow, every read (the one that finds the end included) may not wait.
  EXPECT_EQ(calls_.probes, 1 + (20 * kMiB - ReadAhead::kProbeInterval) / 8192 + 1);
  ASSERT_EQ(calls_.started.size(), 1u);
  EXPECT_EQ(calls_.started[0].first, "f1");
}

// Where the kernel's reads wait little (a fast device), it keeps the file.
TEST_F(ReadAheadUnitTest, ShortWaitsLeaveTheFileToTheKernel) {
  MakeList({20 * kMiB});
  calls_.in_memory = ReadInMemory::kWouldWait;
  calls_.wait_ns = 1'000;  // a tenth of the digest's time
  ReadAhead reader(list_, calls_);
  ReadTurn(reader, 0);
  EXPECT_TRUE(calls_.will_need.empty());
  EXPECT_EQ(calls_.sequential, 1);
}

// Once its reads wait long (two of a millisecond each, here, against a
// trial of a little over a MiB), the plan's requests take the rest of a
// file larger than the window to its end, from where the reads are, in
// steps, never more than the window ahead of the reads; the files after it
// only once it is asked for whole.
TEST_F(ReadAheadUnitTest, ColdLargeFileIsAskedForToItsEndWithinTheWindow) {
  const std::uint64_t size = 48 * kMiB + 5;
  MakeList({size, kMiB, kMiB});
  calls_.in_memory = ReadInMemory::kWouldWait;
  ReadAhead reader(list_, calls_);
  std::optional<std::uint64_t> asked_to;
  bool ahead_before_end = false;
  ReadTurn(reader, 0, [&] {
    for (const auto& request : calls_.will_need) {
      EXPECT_EQ(request.fd, Fd(0));
      // The first after the interval and the two reads that waited.
      EXPECT_EQ(request.offset, asked_to.value_or(ReadAhead::kProbeInterval + 2 * 8192))
          << "a gap or an overlap";
      EXPECT_LE(request.length, kStep);
      asked_to = request.offset + request.length;
    }
    calls_.will_need.clear();
    if (asked_to) {
      EXPECT_LE(*asked_to - calls_.files.at(Fd(0)).position, kWindow);
    }
    ahead_before_end = ahead_before_end || (!calls_.started.empty() && asked_to < size);
  });
  EXPECT_EQ(asked_to, size);
  EXPECT_FALSE(ahead_before_end) << "a file after it was asked for before its end";
  ASSERT_EQ(calls_.started.size(), 2u);
  EXPECT_EQ(calls_.started[0].first, "f1");
  EXPECT_EQ(calls_.sequential, 1);
  EXPECT_EQ(calls_.probes, 3);  // the first read's, then the two of the trial
  // The next turn of a cold run asks for what comes after it at once.
  calls_.started.clear();
  ReadTurn(reader, 1);
  EXPECT_TRUE(calls_.will_need.empty()) << "f1 was asked for whole already";
  EXPECT_EQ(calls_.probes, 3);
}

// Where the device's own read-ahead goes far, the kernel carries the
// current file for good, however its reads wait: no request of ours
// through it, and no more probing; the files after it are still asked for
// near its end. The device is looked at once.
TEST_F(ReadAheadUnitTest, DeviceThatReadsFarAheadCarriesTheFile) {
  MakeList({40 * kMiB, 20 * kMiB, kMiB});
  calls_.in_memory = ReadInMemory::kWouldWait;
  calls_.device_read_ahead = ReadAhead::kKernelCarries;
  ReadAhead reader(list_, calls_);
  ReadTurn(reader, 0);
  ReadTurn(reader, 1);
  EXPECT_TRUE(calls_.will_need.empty());
  EXPECT_EQ(calls_.sequential, 2);
  EXPECT_EQ(calls_.device_looks, 1);
  EXPECT_EQ(calls_.probes, 1);
  ASSERT_EQ(calls_.started.size(), 2u);
  EXPECT_EQ(calls_.started[1].first, "f2");
}

// No device to say how far it reads ahead: the kernel on trial, then the
// plan's requests.
TEST_F(ReadAheadUnitTest, UnknownDeviceGetsThePlansRequestsOnceBehind) {
  MakeList({8 * kMiB});
  calls_.in_memory = ReadInMemory::kWouldWait;
  calls_.device_read_ahead = std::nullopt;
  ReadAhead reader(list_, calls_);
  ReadTurn(reader, 0);
  std::uint64_t asked = 0;
  for (const auto& request : calls_.will_need) asked += request.length;
  EXPECT_EQ(asked, 8 * kMiB - ReadAhead::kProbeInterval - 2 * 8192);
}

// A file that cannot tell (ENOSYS, EOPNOTSUPP: an old kernel, FUSE) is read
// as usual, asking nothing; the next file is probed again.
TEST_F(ReadAheadUnitTest, FileThatCannotTellIsJustRead) {
  MakeList({3 * kMiB, 3 * kMiB});
  calls_.in_memory = ReadInMemory::kNotSupported;
  ReadAhead reader(list_, calls_);
  EXPECT_EQ(ReadTurn(reader, 0), 3 * kMiB);
  EXPECT_EQ(ReadTurn(reader, 1), 3 * kMiB);
  EXPECT_EQ(calls_.probes, 2);
  EXPECT_EQ(calls_.Hints(), 0);
}

// Where a read that may not wait is refused (overlayfs) but the pages can
// be looked at, a cold file is told as any other: the files after it are
// asked for, each small one whole in one request; warm, nothing is asked.
// Once refused, the files of that device are not asked that way again.
TEST_F(ReadAheadUnitTest, RefusedReadThatMayNotWaitLooksAtThePages) {
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "in memory" : "not in memory");
    calls_ = FakeCalls();
    list_.clear();
    MakeList({40 << 10, 48 << 10, 32 << 10, 5 * kMiB});
    calls_.in_memory = ReadInMemory::kNotSupported;
    calls_.held = held;
    ReadAhead reader(list_, calls_);
    for (std::size_t turn = 0; turn < list_.size(); ++turn) {
      EXPECT_EQ(ReadTurn(reader, turn), calls_.files.at(Fd(turn)).size);
    }
    EXPECT_EQ(calls_.probes, 1);
    if (held) {
      EXPECT_EQ(calls_.Hints(), 0);
      // Each file's first read, and one in each MiB through the large one,
      // its end included.
      EXPECT_EQ(calls_.page_looks, 3 + 6);
      continue;
    }
    EXPECT_EQ(calls_.page_looks, 1);
    // One request for each file after the first, the whole of each small
    // one within it.
    std::vector<std::string> asked;
    for (const auto& [path, length] : calls_.started) {
      asked.push_back(path);
      EXPECT_GE(length, calls_.list_sizes.at(path) < kMiB ? calls_.list_sizes.at(path) : 0) << path;
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"f1", "f2", "f3"}));
  }
}

// A failed read is the file's failure.
TEST_F(ReadAheadUnitTest, FailedProbeIsAFailedRead) {
  MakeList({kMiB});
  calls_.in_memory = ReadInMemory::kFailed;
  ReadAhead reader(list_, calls_);
  reader.Begin(0, {Fd(0), OpenFile::kRegular, kMiB, 7, 0});
  char buffer[8192];
  EXPECT_EQ(reader.Read(buffer, sizeof buffer), std::nullopt);
}

// A pipe that would wait lets its writer run ahead, and nothing else: the
// files after it are asked for only if a file's read waits.
TEST_F(ReadAheadUnitTest, WaitingPipeAsksForTheWriterAlone) {
  MakeList({100, kMiB, kMiB});
  calls_.in_memory = ReadInMemory::kWouldWait;
  ReadAhead reader(list_, calls_);
  reader.Begin(0, {Fd(0), OpenFile::kPipe, 0, 7, 0});
  char buffer[8192];
  EXPECT_EQ(reader.Read(buffer, sizeof buffer), 100u);
  EXPECT_EQ(reader.Read(buffer, sizeof buffer), 0u);
  EXPECT_EQ(calls_.larger_pipe, 1);
  EXPECT_EQ(calls_.Hints(), 1);
}

// Standard input, a file read from where it was left: asked for from its
// position on, which is asked of the kernel only once a read has waited
// (here, on trial too, so that the plan's requests take it).
TEST_F(ReadAheadUnitTest, StandardInputFromTheMiddleOfAFile) {
  const std::uint64_t size = 10 * kMiB;
  calls_.files[0] = {size, 3 * kMiB};
  ReadAhead reader(calls_);
  reader.Begin(0, {0, OpenFile::kRegular, size, 7, std::nullopt});
  EXPECT_EQ(calls_.positions, 0);
  calls_.in_memory = ReadInMemory::kWouldWait;
  char buffer[8192];
  while (reader.Read(buffer, sizeof buffer).value_or(0) > 0) {
  }
  EXPECT_GE(calls_.positions, 1);
  ASSERT_FALSE(calls_.will_need.empty());
  EXPECT_EQ(calls_.will_need.front().offset, 3 * kMiB + ReadAhead::kProbeInterval + 2 * 8192);
  EXPECT_EQ(calls_.will_need.back().offset + calls_.will_need.back().length, size);
  EXPECT_EQ(calls_.sequential, 1);
}

}  // namespace
}  // namespace digest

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
  for (int i = 0; i < 8; ++i) {
    const std::string name = "f" + std::to_string(i);
    lines += Line(WriteCold("lower/" + name, (32 + 2 * i) << 10), "merged/" + name);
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
              "trace=/fadvise",
              DIGEST_EXECUTABLE,
              "md5sum",
              "merged/*"};
  const Outcome outcome = testing::Run(inv);
  if (outcome.status == 125) GTEST_SKIP() << "no overlay could be mounted: " << outcome.err;
  EXPECT_EQ(outcome.out, lines);
  EXPECT_EQ(outcome.status, 0);
  std::istringstream calls(testing::ReadFile(dir_ / "calls.log"));
  int asked = 0;
  for (std::string call; std::getline(calls, call);) {
    asked += call.find("POSIX_FADV_WILLNEED") != std::string::npos;
  }
  EXPECT_GE(asked, 7) << testing::ReadFile(dir_ / "calls.log");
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
