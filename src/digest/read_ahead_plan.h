// What to ask the kernel to read next, ahead of the reads, through one file
// and across a list of files: the arithmetic alone, with no system call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace digest {

// The files of a list are read one after the other, each from its start;
// the plan keeps requests in flight for the bytes that come next in that
// order: first the rest of the current file, then the files after it. It
// holds a window of bytes asked for but not read yet, so that one file never
// floods the page cache, and a number of files, so that few requests wait
// on a file that comes late. A file after the current one is asked for only
// once all before it is, so two large files are never streamed at once (a
// spinning disk would seek between them).
class ReadAheadPlan {
 public:
  // Bytes asked for and not read yet, at most.
  static constexpr std::uint64_t kWindow = std::uint64_t{32} << 20;
  // Bytes of one request, at most: what the kernel reads for one request
  // on most machines (the larger of the device's read-ahead and largest
  // request size, 128 KiB and 1280 KiB by default).
  static constexpr std::uint64_t kStep = std::uint64_t{1} << 20;
  // Files after the current one asked for, at most.
  static constexpr std::size_t kFilesAhead = 32;

  // A list of `files` files; 1 for a single stream.
  explicit ReadAheadPlan(std::size_t files) : files_(files) {}

  // File `index` is now read, from `position` on; `size` is its size if it
  // is a regular file, nullopt if not (then nothing of it is asked for).
  // Indexes only grow.
  void Begin(std::size_t index, std::uint64_t position, std::optional<std::uint64_t> size);

  // `bytes` more of the current file have been read.
  void Read(std::uint64_t bytes);

  struct Request {
    enum Target { kCurrent, kAhead } target;
    std::size_t index;  // the list's
    std::uint64_t offset;
    // kCurrent: at most kStep. kAhead: from the file's start, what the
    // window has room for, to be asked in steps of kStep.
    std::uint64_t length;
  };

  // The next request to make, or nullopt while the window is full.
  std::optional<Request> Next() const;

  // `request`, from Next(), was made. For kAhead, `size` is the file's
  // size, or nullopt where it is no regular file or could not be asked for.
  void Made(const Request& request, std::optional<std::uint64_t> size);

 private:
  // A file after the current one, asked for up to `asked` bytes.
  struct Ahead {
    std::size_t index;
    std::uint64_t asked;
    bool whole;
  };

  std::uint64_t InFlight() const;

  std::size_t files_;
  std::size_t current_ = 0;
  bool started_ = false;
  std::optional<std::uint64_t> size_;  // of the current file
  std::uint64_t read_to_ = 0;          // its position
  std::uint64_t asked_to_ = 0;         // how far it is asked for
  std::deque<Ahead> ahead_;            // the files after it considered, in order
  std::uint64_t ahead_bytes_ = 0;      // what those are asked for in all
};

}  // namespace digest
