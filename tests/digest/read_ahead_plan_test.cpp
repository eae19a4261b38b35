// What is asked for ahead of the reads: always the bytes that come next in
// the list's order, within the window of bytes and of files.
#include "digest/read_ahead_plan.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace digest {
namespace {

using Request = ReadAheadPlan::Request;
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kStep = ReadAheadPlan::kStep;
constexpr std::uint64_t kWindow = ReadAheadPlan::kWindow;

// A list of files by their sizes (nullopt: no regular file), whose requests
// are made as the plan gives them.
class Drive {
 public:
  explicit Drive(std::vector<std::optional<std::uint64_t>> sizes)
      : sizes_(std::move(sizes)), plan_(sizes_.size()) {}

  void Begin(std::size_t index, std::uint64_t position = 0) {
    plan_.Begin(index, position, sizes_[index]);
  }
  void Read(std::uint64_t bytes) { plan_.Read(bytes); }

  // Makes every request the plan has now, and returns them.
  std::vector<Request> Drain() {
    std::vector<Request> made;
    while (const std::optional<Request> request = plan_.Next()) {
      made.push_back(*request);
      plan_.Made(*request,
                 request->target == Request::kAhead ? sizes_[request->index] : std::nullopt);
      if (made.size() > 10000) break;  // a plan that never fills its window
    }
    return made;
  }

 private:
  std::vector<std::optional<std::uint64_t>> sizes_;
  ReadAheadPlan plan_;
};

TEST(ReadAheadPlanTest, NothingBeforeTheFirstFile) {
  Drive drive({kMiB});
  EXPECT_TRUE(drive.Drain().empty());
}

// One large file: the window ahead of the reads, in steps, slid as the reads
// advance, never past the file's end.
TEST(ReadAheadPlanTest, WindowThroughALargeFile) {
  const std::uint64_t size = 100 * kMiB + 5;
  Drive drive({size});
  drive.Begin(0);
  std::vector<Request> made = drive.Drain();
  ASSERT_EQ(made.size(), kWindow / kStep);
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i].target, Request::kCurrent);
    EXPECT_EQ(made[i].offset, i * kStep);
    EXPECT_EQ(made[i].length, kStep);
  }
  // Less than a step read: nothing more; a step read: one step more.
  drive.Read(kStep - 1);
  EXPECT_TRUE(drive.Drain().empty());
  drive.Read(1);
  made = drive.Drain();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].offset, kWindow);
  // To the end: the last request stops at the last byte.
  std::uint64_t asked_to = kWindow + kStep;
  for (std::uint64_t read = kStep; read < size;) {
    const std::uint64_t step = std::min(kStep, size - read);
    drive.Read(step);
    read += step;
    for (const Request& r : drive.Drain()) {
      EXPECT_EQ(r.offset, asked_to);
      asked_to = r.offset + r.length;
    }
    EXPECT_LE(asked_to - read, kWindow);
  }
  EXPECT_EQ(asked_to, size);
}

// A stream that starts in the middle of its file, and reads that outrun
// what was asked for: nothing behind the reads is asked for.
TEST(ReadAheadPlanTest, NothingBehindTheReads) {
  Drive drive({64 * kMiB});
  drive.Begin(0, 10 * kMiB + 3);
  EXPECT_EQ(drive.Drain().front().offset, 10 * kMiB + 3);
  drive.Read(40 * kMiB);
  const std::vector<Request> made = drive.Drain();
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(made.front().offset, 50 * kMiB + 3);
  EXPECT_EQ(made.back().offset + made.back().length, 64 * kMiB);
}

// Small files: each asked for whole, as far as the window of files goes; one
// more as each turn comes.
TEST(ReadAheadPlanTest, SmallFilesAheadWithinTheWindowOfFiles) {
  std::vector<std::optional<std::uint64_t>> sizes(100, 40 << 10);
  Drive drive(sizes);
  drive.Begin(0);
  std::vector<Request> made = drive.Drain();
  ASSERT_EQ(made.size(), 1 + ReadAheadPlan::kFilesAhead);
  EXPECT_EQ(made[0].target, Request::kCurrent);
  EXPECT_EQ(made[0].length, 40u << 10);
  for (std::size_t i = 1; i < made.size(); ++i) {
    EXPECT_EQ(made[i].target, Request::kAhead);
    EXPECT_EQ(made[i].index, i);
    EXPECT_EQ(made[i].offset, 0u);
  }
  drive.Read(40 << 10);
  EXPECT_TRUE(drive.Drain().empty());
  drive.Begin(1);
  made = drive.Drain();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].index, 1 + ReadAheadPlan::kFilesAhead);
  // To the end of the list, and no further.
  for (std::size_t i = 2; i < sizes.size(); ++i) {
    drive.Begin(i);
    for (const Request& r : drive.Drain()) EXPECT_LT(r.index, sizes.size());
  }
}

// Named pipes, devices and directories take a place in the window of files
// and none of its bytes; a file that could not be opened is passed over.
TEST(ReadAheadPlanTest, NoRegularFileAheadTakesNoBytes) {
  Drive drive({kMiB, std::nullopt, 2 * kMiB, std::nullopt, kMiB});
  drive.Begin(0);
  std::vector<std::size_t> indexes;
  for (const Request& r : drive.Drain()) indexes.push_back(r.index);
  EXPECT_EQ(indexes, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
  // The current file is no regular file: only what follows is asked for.
  Drive pipe_first({std::nullopt, kMiB});
  pipe_first.Begin(0);
  const std::vector<Request> made = pipe_first.Drain();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].index, 1u);
  // File 1 never had its turn (it could not be opened): file 2 starts where
  // its own request left it.
  drive.Begin(2);
  EXPECT_TRUE(drive.Drain().empty());
}

// A file ahead larger than the window's room is asked for in part, and
// nothing after it: two large files are never streamed at once. Its turn
// goes on from there.
TEST(ReadAheadPlanTest, NeverTwoLargeFilesAtOnce) {
  Drive drive({8 * kMiB, 100 * kMiB, kMiB});
  drive.Begin(0);
  std::vector<Request> made = drive.Drain();
  ASSERT_EQ(made.size(), 9u);
  EXPECT_EQ(made.back().target, Request::kAhead);
  EXPECT_EQ(made.back().index, 1u);
  EXPECT_EQ(made.back().length, kWindow - 8 * kMiB);
  drive.Read(8 * kMiB);
  EXPECT_TRUE(drive.Drain().empty()) << "file 2 asked for while file 1 is not whole";
  drive.Begin(1);
  drive.Read(kStep);
  made = drive.Drain();
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(made.front().target, Request::kCurrent);
  EXPECT_EQ(made.front().offset, kWindow - 8 * kMiB);
  for (const Request& r : made) EXPECT_EQ(r.index, 1u);
}

// Whatever the sizes, what is asked for and not read stays within the
// window, and every byte of every regular file is asked for before it is
// read.
TEST(ReadAheadPlanTest, WindowHoldsForAnySizes) {
  std::vector<std::optional<std::uint64_t>> sizes;
  for (std::uint64_t i = 0; i < 300; ++i) {
    sizes.push_back(i % 7 == 3 ? std::nullopt : std::optional((i * 7919 % 97) * 409600 + i));
  }
  Drive drive(sizes);
  std::vector<std::uint64_t> asked(sizes.size(), 0);  // how far each file is asked for
  constexpr std::uint64_t kRead = 65536;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    drive.Begin(i);
    const std::uint64_t size = sizes[i].value_or(0);
    for (std::uint64_t read = 0;;) {
      for (const Request& r : drive.Drain()) {
        EXPECT_EQ(r.offset, asked[r.index]) << "file " << r.index;
        asked[r.index] += std::min(r.length, sizes[r.index].value_or(0) - r.offset);
      }
      std::uint64_t in_flight = asked[i] - read;
      for (std::size_t j = i + 1; j < sizes.size(); ++j) in_flight += asked[j];
      EXPECT_LE(in_flight, kWindow) << "file " << i << " at " << read;
      if (read >= size) break;
      const std::uint64_t next = std::min(kRead, size - read);
      EXPECT_GE(asked[i], read + next) << "file " << i << " read before it was asked for";
      drive.Read(next);
      read += next;
    }
  }
}

}  // namespace
}  // namespace digest
