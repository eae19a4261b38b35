// The kernel's side of reading ahead: what a read that may not wait tells,
// and what a hint asks for and of which files.
#include "os/read_hints.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "os/raw_io.h"
#include "support/page_cache.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace digest {
namespace {

class ReadHintsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.WriteFile("file", std::string(1 << 20, 'x'));
    if (!testing::EvictFromPageCache(dir_ / "file")) {
      GTEST_SKIP() << "the page cache keeps the files here (tmpfs?)";
    }
  }

  testing::TempDir dir_;
};

// A read of what is not in memory would wait; once it is, it reads.
TEST_F(ReadHintsTest, ReadInMemoryTellsWhetherAReadWouldWait) {
  const int fd = open((dir_ / "file").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  char buffer[8192];
  const ReadInMemory cold = ReadSomeInMemory(fd, buffer, sizeof buffer);
  if (cold.outcome == ReadInMemory::kNotSupported) GTEST_SKIP() << "no RWF_NOWAIT here";
  EXPECT_EQ(cold.outcome, ReadInMemory::kWouldWait);
  ASSERT_EQ(ReadSome(fd, buffer, sizeof buffer), sizeof buffer);
  // The file's position moved on by the read alone; what the kernel read
  // around it is in memory now.
  const ReadInMemory warm = ReadSomeInMemory(fd, buffer, sizeof buffer);
  EXPECT_EQ(warm.outcome, ReadInMemory::kRead);
  EXPECT_EQ(warm.count, sizeof buffer);
  EXPECT_EQ(PositionForHints(fd), 2 * sizeof buffer);
  close(fd);
}

// A file asked for is read into memory without being read by us. The
// kernel may drop part of a request on a busy machine: asked again each
// second, a hint that asks for nothing still fails.
TEST_F(ReadHintsTest, StartOfFileIsReadIntoMemory) {
  EXPECT_EQ(HintStartOfFile(dir_ / "file", 256 << 10, 64 << 10), 1u << 20);
  const auto start = std::chrono::steady_clock::now();
  auto asked = start;
  while (testing::ResidentPages(dir_ / "file") < (256 << 10) / 4096 &&
         std::chrono::steady_clock::now() < start + std::chrono::seconds(10)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (std::chrono::steady_clock::now() > asked + std::chrono::seconds(1)) {
      HintStartOfFile(dir_ / "file", 256 << 10, 64 << 10);
      asked = std::chrono::steady_clock::now();
    }
  }
  EXPECT_GE(testing::ResidentPages(dir_ / "file"), (256u << 10) / 4096);
}

TEST_F(ReadHintsTest, OnlyRegularFilesAreAskedFor) {
  dir_.MakeDir("dir");
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink("file", (dir_ / "link").c_str()), 0);
  EXPECT_EQ(HintStartOfFile(dir_ / "dir", 4096, 4096), std::nullopt);
  EXPECT_EQ(HintStartOfFile(dir_ / "fifo", 4096, 4096), std::nullopt);
  EXPECT_EQ(HintStartOfFile("/dev/null", 4096, 4096), std::nullopt);
  EXPECT_EQ(HintStartOfFile(dir_ / "missing", 4096, 4096), std::nullopt);
  EXPECT_EQ(HintStartOfFile(dir_ / "link", 4096, 4096), 1u << 20);
}

// The descriptors of this process.
int OpenDescriptors() {
  int count = 0;
  DIR* listing = opendir("/proc/self/fd");
  while (const dirent* entry = listing ? readdir(listing) : nullptr)
    count += entry->d_name[0] != '.';
  if (listing) closedir(listing);
  return count;
}

// Whatever a hint finds, it keeps no descriptor but the one of
// /proc/self/fd that the first hint opens for the run: read-ahead would
// otherwise stop, silently, once they run out.
TEST_F(ReadHintsTest, HintsLeaveNoDescriptorOpen) {
  dir_.MakeDir("dir");
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0644), 0);
  HintStartOfFile(dir_ / "file", 4096, 4096);
  const int before = OpenDescriptors();
  for (int i = 0; i < 100; ++i) {
    for (const char* name : {"file", "dir", "fifo", "missing"}) {
      HintStartOfFile(dir_ / name, 1 << 20, 256 << 10);
    }
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

// A path swapped, in a tight loop, between a regular file and a named pipe
// (or a link to a device): the hint opens the regular file or nothing, never
// the other, as inotify sees it.
TEST_F(ReadHintsTest, SwappedPathNeverOpensAPipeOrADevice) {
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0644), 0);
  std::vector<std::string> others = {"fifo"};
  // A device node of our own, so that no other program opens it.
  if (mknod((dir_ / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    ASSERT_EQ(symlink("null", (dir_ / "to-device").c_str()), 0);
    others.push_back("to-device");
  } else {
    std::printf("no device node here (root only): the pipe alone is swapped in\n");
  }
  for (const std::string& other : others) {
    SCOPED_TRACE(other);
    const std::string watched = dir_ / (other == "fifo" ? "fifo" : "null");
    const int events = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(events, 0);
    ASSERT_GE(inotify_add_watch(events, watched.c_str(), IN_OPEN), 0);
    std::atomic<bool> done = false;
    std::atomic<int> swaps = 0;
    std::thread swapper([&] {
      while (!done) {
        if (renameat2(AT_FDCWD, (dir_ / "file").c_str(), AT_FDCWD, (dir_ / other).c_str(),
                      RENAME_EXCHANGE) == 0) {
          ++swaps;
        }
      }
    });
    int regular = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < 20000 && std::chrono::steady_clock::now() < deadline; ++i) {
      regular += HintStartOfFile(dir_ / "file", 4096, 4096).has_value();
    }
    done = true;
    swapper.join();
    char buffer[4096];
    EXPECT_LT(read(events, buffer, sizeof buffer), 0) << "the hint opened " << watched;
    close(events);
    EXPECT_GT(swaps, 1000);
    EXPECT_GT(regular, 0) << "the regular file was never asked for";
    // Put back where it began.
    struct stat status;
    if (stat((dir_ / "file").c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
      renameat2(AT_FDCWD, (dir_ / "file").c_str(), AT_FDCWD, (dir_ / other).c_str(),
                RENAME_EXCHANGE);
    }
  }
}

// Where /proc is not procfs (here a tmpfs whose self/fd/N all lead to a
// named pipe), no hint reopens a file through it: the pipe is never opened,
// while files not in memory are digested as ever.
TEST_F(ReadHintsTest, NoReopenThroughAProcThatIsNotProcfs) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs over /proc needs root";
  if (testing::kAddressSanitizer) GTEST_SKIP() << "the sanitizer's runtime needs /proc";
  if (testing::ProgramEmulated()) GTEST_SKIP() << "qemu-user needs the real /proc";
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0644), 0);
  std::vector<std::string> argv = {"md5sum"};
  for (const char* name : {"b1", "b2", "b3", "b4"}) {
    dir_.WriteFile(name, std::string(64 << 10, 'y'));
    ASSERT_TRUE(testing::EvictFromPageCache(dir_ / name));
    argv.push_back(name);
  }
  const int events = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(events, 0);
  ASSERT_GE(inotify_add_watch(events, (dir_ / "fifo").c_str(), IN_OPEN), 0);
  testing::Invocation inv = testing::ProgramIn(dir_, argv);
  inv.proc_fds_to = dir_ / "fifo";
  const testing::Outcome outcome = testing::Run(inv);
  if (outcome.status == testing::kNoMount) GTEST_SKIP() << "no tmpfs could be mounted on /proc";
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 4) << outcome.out;
  char buffer[4096];
  EXPECT_LT(read(events, buffer, sizeof buffer), 0) << "a hint opened the pipe";
  close(events);
}

// What the kernel reads ahead for a reader to the end: twice the device's
// read_ahead_kb, where the device has a queue.
TEST_F(ReadHintsTest, SequentialReadAheadIsTwiceTheDevicesSetting) {
  struct stat status;
  ASSERT_EQ(stat((dir_ / "file").c_str(), &status), 0);
  const std::string device =
      std::to_string(major(status.st_dev)) + ":" + std::to_string(minor(status.st_dev));
  std::uint64_t kib = 0;
  const bool known =
      bool(std::ifstream("/sys/dev/block/" + device + "/queue/read_ahead_kb") >> kib) ||
      bool(std::ifstream("/sys/dev/block/" + device + "/../queue/read_ahead_kb") >> kib);
  if (!known) GTEST_SKIP() << "no queue for device " << device;
  EXPECT_EQ(SequentialReadAheadOf(status.st_dev), kib * 2048);
  EXPECT_EQ(SequentialReadAheadOf(makedev(4095, 1048575)), std::nullopt);
}

TEST_F(ReadHintsTest, StatusOfPipesAndFiles) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const std::optional<FileStatus> pipe = StatusForHints(pipe_ends[0]);
  ASSERT_TRUE(pipe);
  EXPECT_TRUE(pipe->pipe);
  EXPECT_FALSE(pipe->regular);
  EXPECT_EQ(PositionForHints(pipe_ends[0]), std::nullopt);
  close(pipe_ends[0]);
  close(pipe_ends[1]);
  const int fd = open((dir_ / "file").c_str(), O_RDONLY | O_CLOEXEC);
  const std::optional<FileStatus> file = StatusForHints(fd);
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->regular);
  EXPECT_EQ(file->size, 1u << 20);
  close(fd);
  EXPECT_EQ(StatusForHints(-1), std::nullopt);
}

}  // namespace
}  // namespace digest
