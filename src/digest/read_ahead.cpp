#include "digest/read_ahead.h"

#include <algorithm>

#include "os/raw_io.h"
#include "os/read_hints.h"

namespace digest {

ReadAhead::ReadAhead(std::span<const std::string> list) : list_(list), plan_(list.size()) {}

ReadAhead::ReadAhead() : plan_(1) {}

ReadAhead& ReadAhead::Turn(std::size_t index) {
  index_ = index;
  return *this;
}

void ReadAhead::Begin(int fd, std::optional<std::uint64_t> position,
                      std::optional<std::uint64_t> size) {
  fd_ = fd;
  position_ = position;
  size_ = size;
  planned_ = false;
  probe_ = size.has_value() && !asking_;
  until_probe_ = 0;
  if (asking_) {
    Plan();
    AskAhead();
  }
}

std::optional<std::size_t> ReadAhead::Read(void* buffer, std::size_t size) {
  // A read that may not wait costs a little more than one that may: one
  // in each step of the plan tells soon enough that the device is needed.
  if (probe_ && until_probe_ == 0) {
    const ReadInMemory ready = ReadSomeInMemory(fd_, buffer, size);
    switch (ready.outcome) {
      case ReadInMemory::kRead:
        if (position_) *position_ += ready.count;
        until_probe_ =
            ReadAheadPlan::kStep - std::min(ReadAheadPlan::kStep, std::uint64_t{ready.count});
        return ready.count;
      case ReadInMemory::kFailed: return std::nullopt;
      case ReadInMemory::kNotSupported: probe_ = false; break;
      case ReadInMemory::kWouldWait:
        probe_ = false;
        asking_ = true;
        Plan();
        AskAhead();
        break;
    }
  }
  const std::optional<std::size_t> got = ReadSome(fd_, buffer, size);
  if (got && probe_) {
    if (position_) *position_ += *got;
    until_probe_ -= std::min<std::uint64_t>(until_probe_, *got);
  }
  if (got && planned_) {
    plan_.Read(*got);
    AskAhead();
  }
  return got;
}

void ReadAhead::Plan() {
  // Standard input may start anywhere in its file.
  if (!position_ && size_) position_ = PositionForHints(fd_);
  plan_.Begin(index_, position_.value_or(0), position_ ? size_ : std::nullopt);
  planned_ = true;
  // Through a file longer than a request, the kernel's own read-ahead
  // goes on between the plan's requests, in steps twice its usual size:
  // with both, the reads keep up with the digest where the device's own
  // read-ahead is small (128 KiB) as well as where it is large.
  if (size_ && *size_ - position_.value_or(0) > ReadAheadPlan::kStep) {
    HintSequential(fd_, {.regular = true, .pipe = false, .size = *size_});
  }
}

void ReadAhead::AskAhead() {
  while (const std::optional<ReadAheadPlan::Request> request = plan_.Next()) {
    std::optional<std::uint64_t> size;
    if (request->target == ReadAheadPlan::Request::kCurrent) {
      HintWillNeed(fd_, request->offset, request->length);
    } else {
      size = HintStartOfFile(list_[request->index], request->length, ReadAheadPlan::kStep);
    }
    plan_.Made(*request, size);
  }
}

}  // namespace digest
