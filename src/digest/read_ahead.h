// Reads files in turn, keeping the device busy ahead of the reads once the
// files turn out not to be in memory.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "digest/read_ahead_plan.h"

namespace digest {

// Reads the files of a list, one at its turn, or a single stream. While
// what is read comes from memory, reads are all it does: the first read of
// a regular file, and one in each step of the plan after it, takes only what
// is in memory already. Once one would have had to wait for the device,
// the kernel is asked, from then on, to
// read ahead of the reads (ReadAheadPlan): through the rest of the file and
// into the regular files that follow it in the list, each opened for that
// alone and closed at once, never any other kind of file. These requests
// decide nothing: each file is opened and read again at its turn, whatever
// became of it meanwhile, and a request that fails changes nothing.
class ReadAhead {
 public:
  // The files of `list`, read in its order; the list must outlive this.
  explicit ReadAhead(std::span<const std::string> list);
  // A single stream, such as standard input.
  ReadAhead();

  // The list's file at `index` has its turn (a single stream has 0): the
  // next Begin is of it. Returns this.
  ReadAhead& Turn(std::size_t index);

  // That file is open as `fd`, at `position`, a regular file of `size`
  // bytes or (nullopt) something else. Where the position is not known,
  // `position` is nullopt, and it is asked for only if a read waits.
  void Begin(int fd, std::optional<std::uint64_t> position, std::optional<std::uint64_t> size);

  // Reads up to `size` bytes of the current file, waiting for them where
  // need be, as ReadSome does.
  std::optional<std::size_t> Read(void* buffer, std::size_t size);

 private:
  void Plan();
  void AskAhead();

  std::span<const std::string> list_;
  ReadAheadPlan plan_;
  int fd_ = -1;
  std::size_t index_ = 0;
  std::optional<std::uint64_t> position_;
  std::optional<std::uint64_t> size_;
  bool probe_ = false;             // a regular file, not asked for yet
  std::uint64_t until_probe_ = 0;  // bytes to read before the next that may not wait
  bool planned_ = false;           // the plan knows the current file
  bool asking_ = false;            // a read has waited: ask ahead from now on
};

}  // namespace digest
