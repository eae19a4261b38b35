// The kernel's side of reading ahead: what a read that may not wait tells,
// and what a hint asks for and of which files.
#include "os/read_hints.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "os/raw_io.h"
#include "support/page_cache.h"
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

// A file asked for is read into memory without being read by us.
TEST_F(ReadHintsTest, StartOfFileIsReadIntoMemory) {
  EXPECT_EQ(HintStartOfFile(dir_ / "file", 256 << 10, 64 << 10), 1u << 20);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (testing::ResidentPages(dir_ / "file") < (256 << 10) / 4096 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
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

TEST_F(ReadHintsTest, StatusOfPipesAndFiles) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const std::optional<HintStatus> pipe = StatusForHints(pipe_ends[0]);
  ASSERT_TRUE(pipe);
  EXPECT_TRUE(pipe->pipe);
  EXPECT_FALSE(pipe->regular);
  EXPECT_EQ(PositionForHints(pipe_ends[0]), std::nullopt);
  close(pipe_ends[0]);
  close(pipe_ends[1]);
  const int fd = open((dir_ / "file").c_str(), O_RDONLY | O_CLOEXEC);
  const std::optional<HintStatus> file = StatusForHints(fd);
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->regular);
  EXPECT_EQ(file->size, 1u << 20);
  close(fd);
  EXPECT_EQ(StatusForHints(-1), std::nullopt);
}

}  // namespace
}  // namespace digest
