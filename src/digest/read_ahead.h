// Reads files in turn, keeping the device busy ahead of the reads once the
// files turn out not to be in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "digest/read_ahead_plan.h"
#include "os/read_calls.h"
#include "os/unique_fd.h"

namespace digest {

// Reads the files of a list, each opened and looked at in its turn through
// the calls, or a single stream, under one rule. While what is read comes
// from memory, reads are all it does: the first read of a file, and one
// in each kBytesBetweenProbes after it, takes only what is in memory already (where such a read is
// refused, as on overlayfs, a look at the pages it would read tells instead). Once one would have
// had to wait, the kernel is asked, from then on, to read ahead of the reads: through the rest of a
// regular file (the kernel's own read-ahead where the device's goes far, or while its reads wait
// little; ReadAheadPlan's requests otherwise) and into the regular files that follow it in the
// list. A pipe whose read would wait lets its writer run further ahead, and asks for nothing else.
// These requests decide nothing: each file is opened and read at its turn,
// whatever became of it meanwhile, and a request that fails changes
// nothing.
class ReadAhead {
 public:
  // Bytes read after a read that may not wait, at most, before another.
  static constexpr std::uint64_t kBytesBetweenProbes = std::uint64_t{1} << 20;
  // Where the kernel's own read-ahead for a reader to the end reaches at
  // least this far, it carries the current file for good: it reads in
  // requests as large as the device takes, where the plan's would be cut
  // smaller, and at little cost to this thread. Below it (read_ahead_kb of
  // 128, as on most disks) the kernel carries the file while it keeps up,
  // and the plan's requests, which keep more of the device busy, take over
  // once a read would wait again (BENCHMARKS.md).
  static constexpr std::uint64_t kKernelCarries = std::uint64_t{4} << 20;
  // What the reads of a file on trial may wait in all, at least, before
  // the plan's requests take over (a quarter of the trial's time, besides).
  static constexpr std::uint64_t kPatience = 2'000'000;  // nanoseconds

  // The files of `list`, read in its order; the list must outlive this.
  explicit ReadAhead(std::span<const std::string> list, ReadCalls& calls = SystemReadCalls());
  // The single stream `fd`, open already (standard input), read from
  // where it is.
  explicit ReadAhead(int fd, ReadCalls& calls = SystemReadCalls());

  // Gives the list's next file its turn: opens it, and looks at what it
  // is. false once every file has had its turn.
  bool Next();
  // The current file's path, as the list has it.
  std::string_view Path() const { return list_[turn_]; }
  // Whether the current file is there to be read: it opened, and is no
  // directory.
  bool Readable() const { return readable_; }

  // Reads up to `size` bytes of the current file, waiting for them where
  // need be, as ReadSome does.
  std::optional<std::size_t> Read(void* buffer, std::size_t size);

 private:
  // What reading an open file needs to know of it.
  struct OpenFile {
    int fd;
    enum Kind { kRegular, kPipe, kOther } kind;
    std::uint64_t size;    // of a regular file
    std::uint64_t device;  // that holds it
    // Where the reads start: 0 for a file opened to be read, nullopt where
    // it is not known (standard input may start anywhere in its file).
    std::optional<std::uint64_t> position;
  };
  static OpenFile Described(int fd, const std::optional<FileStatus>& status,
                            std::optional<std::uint64_t> position);
  void Begin(const OpenFile& file);

  enum class State {
    kWarm,    // every read has come from memory: probe again after kBytesBetweenProbes
    kUntold,  // this file cannot tell whether a read would wait (or has): just read
    kCold,    // a read has had to wait: ask ahead, for this file and all later
  };

  // Who reads ahead through the current file, once the run is cold.
  enum class Carrier {
    kPlan,    // the plan's requests
    kKernel,  // the kernel's own read-ahead, for good
    kTrial,   // the kernel's, while its reads wait little (each may not wait)
  };

  // Probe's count where the read is still to be made.
  static constexpr std::size_t kWaits = static_cast<std::size_t>(-1);
  std::optional<std::size_t> Probe(void* buffer, std::size_t size);
  std::optional<bool> Held(std::size_t size);
  bool Refuses() const;
  void Count(std::size_t bytes);
  void Waited(std::uint64_t nanoseconds);
  void StartAsking();
  void PlanTheRest();
  void AskAhead();
  bool KernelCarries(std::uint64_t device);

  std::span<const std::string> list_;
  ReadCalls& calls_;
  ReadAheadPlan plan_;
  State state_ = State::kWarm;
  std::size_t turn_ = 0;
  std::size_t next_ = 0;          // the list's turn that Next gives
  std::optional<UniqueFd> open_;  // the list's file at its turn
  bool readable_ = false;
  OpenFile file_{-1, OpenFile::kOther, 0, 0, std::nullopt};
  std::uint64_t read_ = 0;         // bytes of the current file read so far
  std::uint64_t until_probe_ = 0;  // bytes to read before the next probe
  Carrier carrier_ = Carrier::kPlan;
  // Where the plan began through the current file, and its size then: a
  // regular file at a known position; nullopt otherwise.
  std::optional<std::uint64_t> position_;
  std::uint64_t size_ = 0;
  // On trial: when it began, and how long its reads have waited.
  std::uint64_t trial_start_ = 0;
  std::uint64_t waited_ = 0;
  // The last device looked at, and whether the kernel carries its files.
  std::optional<std::pair<std::uint64_t, bool>> device_;
  // A device whose files refuse a read that may not wait, but whose pages
  // can be looked at.
  std::optional<std::uint64_t> refused_device_;
};

}  // namespace digest
