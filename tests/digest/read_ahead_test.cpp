// Reading ahead: what the reader asks of the kernel, seen through a fake of
// its calls: nothing while warm; once cold, what the plan and the device
// call for. read_ahead_files_test.cpp runs the program on real files.
#include "digest/read_ahead.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace digest {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kStep = ReadAheadPlan::kStep;
constexpr std::uint64_t kWindow = ReadAheadPlan::kWindow;

// Files that the reader opens and reads through the fake: the list's by
// path (regular files of a size, unless the test says otherwise), each
// open one by its descriptor (one of /dev/null's, so that the reader's own
// closes it), with its size and position. Whether a read may find its
// bytes in memory is the test's to say; every hint is recorded.
class FakeCalls final : public ReadCalls {
 public:
  struct File {
    std::uint64_t size;
    std::uint64_t position = 0;
    bool directory = false;
    bool pipe = false;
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
  std::set<std::string> missing, directories, pipes;
  std::map<std::string, int> fd_of;  // the descriptor of each path's last open
  std::vector<std::string> opened;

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

  std::optional<UniqueFd> Open(const std::string& path) override {
    opened.push_back(path);
    if (missing.contains(path)) return std::nullopt;
    UniqueFd fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    EXPECT_GE(fd.get(), 0);
    const auto size = list_sizes.find(path);
    files[fd.get()] = {size == list_sizes.end() ? 0 : size->second, 0, directories.contains(path),
                       pipes.contains(path)};
    fd_of[path] = fd.get();
    return fd;
  }
  std::optional<FileStatus> Status(int fd) override {
    const File& file = files.at(fd);
    return FileStatus{7,
                      static_cast<std::uint64_t>(fd),
                      file.size,
                      file.directory,
                      !file.directory && !file.pipe,
                      file.pipe};
  }
  std::optional<FileStatus> StatusForHints(int fd) override { return Status(fd); }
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
  // Makes the list's files, regular ones of `sizes`.
  void MakeList(const std::vector<std::uint64_t>& sizes) {
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      list_.push_back("f" + std::to_string(i));
      calls_.list_sizes[list_.back()] = sizes[i];
    }
  }
  // The size of the list's file at `turn`, and the descriptor of its turn.
  std::uint64_t Size(std::size_t turn) const { return calls_.list_sizes.at(list_[turn]); }
  int Fd(std::size_t turn) const { return calls_.fd_of.at(list_[turn]); }

  // Gives the next file, which must be the list's at `turn`, its turn and
  // reads it to its end in 8192-byte blocks, as FileHash does; returns the
  // bytes read. `each` runs after every read.
  std::uint64_t ReadTurn(
      ReadAhead& reader, std::size_t turn, const std::function<void()>& each = [] {}) {
    EXPECT_TRUE(reader.Next());
    EXPECT_EQ(reader.Path(), list_[turn]);
    EXPECT_TRUE(reader.Readable());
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
    EXPECT_EQ(ReadTurn(reader, turn), Size(turn));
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
  EXPECT_EQ(calls_.probes, 1 + (20 * kMiB - ReadAhead::kBytesBetweenProbes) / 8192 + 1);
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
      EXPECT_EQ(request.offset, asked_to.value_or(ReadAhead::kBytesBetweenProbes + 2 * 8192))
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
  EXPECT_EQ(asked, 8 * kMiB - ReadAhead::kBytesBetweenProbes - 2 * 8192);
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
      EXPECT_EQ(ReadTurn(reader, turn), Size(turn));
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
  ASSERT_TRUE(reader.Next());
  char buffer[8192];
  EXPECT_EQ(reader.Read(buffer, sizeof buffer), std::nullopt);
}

// A pipe that would wait lets its writer run ahead, and nothing else: the
// files after it are asked for only if a file's read waits.
TEST_F(ReadAheadUnitTest, WaitingPipeAsksForTheWriterAlone) {
  MakeList({100, kMiB, kMiB});
  calls_.pipes.insert("f0");
  calls_.in_memory = ReadInMemory::kWouldWait;
  ReadAhead reader(list_, calls_);
  ASSERT_TRUE(reader.Next());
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
  ReadAhead reader(0, calls_);
  EXPECT_TRUE(reader.Readable());
  EXPECT_EQ(calls_.positions, 0);
  calls_.in_memory = ReadInMemory::kWouldWait;
  char buffer[8192];
  while (reader.Read(buffer, sizeof buffer).value_or(0) > 0) {
  }
  EXPECT_GE(calls_.positions, 1);
  ASSERT_FALSE(calls_.will_need.empty());
  EXPECT_EQ(calls_.will_need.front().offset, 3 * kMiB + ReadAhead::kBytesBetweenProbes + 2 * 8192);
  EXPECT_EQ(calls_.will_need.back().offset + calls_.will_need.back().length, size);
  EXPECT_EQ(calls_.sequential, 1);
}

// Each file is opened at its turn alone, in the list's order; one that
// cannot be opened, or that is a directory, is not read, and asked for by
// no hint of its own. The runs goes on with the next.
TEST_F(ReadAheadUnitTest, EachFileOpenedAtItsTurnAndLookedAt) {
  MakeList({kMiB, 0, kMiB, kMiB});
  calls_.missing.insert("f1");
  calls_.directories.insert("f2");
  calls_.in_memory = ReadInMemory::kWouldWait;
  ReadAhead reader(list_, calls_);
  std::vector<std::string> readable;
  char buffer[8192];
  for (std::size_t turn = 0; reader.Next(); ++turn) {
    EXPECT_EQ(calls_.opened.size(), turn + 1) << "a file opened before its turn";
    EXPECT_EQ(reader.Path(), list_[turn]);
    if (!reader.Readable()) continue;
    readable.emplace_back(reader.Path());
    while (reader.Read(buffer, sizeof buffer).value_or(0) > 0) {
    }
  }
  EXPECT_EQ(readable, (std::vector<std::string>{"f0", "f3"}));
  EXPECT_EQ(calls_.opened, list_);
  EXPECT_FALSE(reader.Next());
  // f0's read waited: the files after it were asked for by path, f1 and f2
  // among them, which the hint itself finds to be no regular file.
  ASSERT_FALSE(calls_.started.empty());
  EXPECT_EQ(calls_.started.front().first, "f1");
}

}  // namespace
}  // namespace digest
