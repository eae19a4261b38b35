#include "digest/read_ahead.h"

#include <algorithm>

namespace digest {

ReadAhead::ReadAhead(std::span<const std::string> list, ReadCalls& calls)
    : list_(list), calls_(calls), plan_(list.size()) {}

ReadAhead::ReadAhead(int fd, ReadCalls& calls) : calls_(calls), plan_(1) {
  Begin(Described(fd, calls_.StatusForHints(fd), std::nullopt));
  readable_ = true;
}

bool ReadAhead::Next() {
  if (next_ >= list_.size()) return false;
  open_.reset();  // the file before closed first
  readable_ = false;
  turn_ = next_++;
  open_ = calls_.Open(list_[turn_]);
  if (!open_) return true;
  const std::optional<FileStatus> status = calls_.Status(open_->get());
  if (!status || status->directory) {
    open_.reset();
    return true;
  }
  Begin(Described(open_->get(), status, 0));
  readable_ = true;
  return true;
}

// Only a file or a pipe can tell that a read would wait, and only a
// regular file can be asked for ahead.
ReadAhead::OpenFile ReadAhead::Described(int fd, const std::optional<FileStatus>& status,
                                         std::optional<std::uint64_t> position) {
  if (!status) return {fd, OpenFile::kOther, 0, 0, position};
  const OpenFile::Kind kind = status->regular ? OpenFile::kRegular
                              : status->pipe  ? OpenFile::kPipe
                                              : OpenFile::kOther;
  return {fd, kind, status->size, status->device, position};
}

void ReadAhead::Begin(const OpenFile& file) {
  file_ = file;
  read_ = 0;
  until_probe_ = 0;
  position_.reset();
  size_ = 0;
  if (state_ == State::kCold) {
    StartAsking();
  } else {
    state_ = file.kind == OpenFile::kOther ? State::kUntold : State::kWarm;
  }
}

std::optional<std::size_t> ReadAhead::Read(void* buffer, std::size_t size) {
  // A read that may not wait costs a little more than one that may: one
  // in each kBytesBetweenProbes tells soon enough that the device is
  // needed. On trial, every read after the first of those (the kernel's read-ahead
  // grows to its full size meanwhile) may not wait, and those that would
  // are timed.
  const bool trial = state_ == State::kCold && carrier_ == Carrier::kTrial;
  bool timed = false;
  if ((state_ == State::kWarm || trial) && until_probe_ == 0) {
    const std::optional<std::size_t> got = Probe(buffer, size);
    if (!got) return got;
    if (*got != kWaits) return got;
    timed = trial && carrier_ == Carrier::kTrial;
  }
  const std::uint64_t start = timed ? calls_.Nanoseconds() : 0;
  const std::optional<std::size_t> got = calls_.Read(file_.fd, buffer, size);
  if (got) Count(*got);
  if (timed) Waited(calls_.Nanoseconds() - start);
  return got;
}

// On trial, a read has waited `nanoseconds`: once the reads have spent a
// quarter of the trial waiting, and more than a little, the device is what
// holds the run up, and the plan's requests, more of them in flight, take
// over from here. Waits that stay short (a fast device, a slow digest)
// leave the file to the kernel, whose larger requests cost this thread
// less.
void ReadAhead::Waited(std::uint64_t nanoseconds) {
  waited_ += nanoseconds;
  const std::uint64_t elapsed = calls_.Nanoseconds() - trial_start_;
  if (waited_ < kPatience || waited_ * 4 < elapsed) return;
  carrier_ = Carrier::kPlan;
  PlanTheRest();
  AskAhead();
}

// The read that may not wait: its count, kWaits where it would have had to
// (or cannot tell) and the read is still to be made, nullopt where it failed.
std::optional<std::size_t> ReadAhead::Probe(void* buffer, std::size_t size) {
  const ReadInMemory ready = Refuses() ? ReadInMemory{ReadInMemory::kNotSupported}
                                       : calls_.ReadIfInMemory(file_.fd, buffer, size);
  switch (ready.outcome) {
    case ReadInMemory::kRead:
      // On trial, once it has begun, every read is a probe.
      if (state_ == State::kWarm) until_probe_ = kBytesBetweenProbes;
      Count(ready.count);
      return ready.count;
    case ReadInMemory::kFailed: return std::nullopt;
    case ReadInMemory::kNotSupported:
      if (const std::optional<bool> held = Held(size)) {
        if (!*held) break;  // as a read that would wait
        if (state_ == State::kWarm) until_probe_ = kBytesBetweenProbes;
        return kWaits;
      }
      if (state_ == State::kWarm) state_ = State::kUntold;
      carrier_ = Carrier::kKernel;  // a cold file that cannot tell: the kernel's
      return kWaits;
    case ReadInMemory::kWouldWait: break;
  }
  if (state_ == State::kCold) {
    // On trial: the read about to wait is timed.
  } else if (file_.kind == OpenFile::kRegular) {
    state_ = State::kCold;
    StartAsking();
  } else {
    // A pipe waits for its writer, not for a device: the files after it
    // are no more likely to be out of memory.
    calls_.LargerPipe(file_.fd);
    state_ = State::kUntold;
  }
  return kWaits;
}

// Where a read that may not wait is refused (overlayfs, an old kernel):
// whether the next `size` bytes of a regular file are in memory, as its
// pages tell; nullopt where they cannot. Once they can, the files of that
// device are not asked the other way again.
std::optional<bool> ReadAhead::Held(std::size_t size) {
  if (file_.kind != OpenFile::kRegular) return std::nullopt;
  const std::optional<std::uint64_t> at =
      file_.position ? *file_.position + read_ : calls_.Position(file_.fd);
  if (!at) return std::nullopt;
  const std::uint64_t left = file_.size > *at ? file_.size - *at : 0;
  const std::optional<bool> held =
      calls_.InMemory(file_.fd, *at, std::min<std::uint64_t>(size, left));
  if (held) refused_device_ = file_.device;
  return held;
}

bool ReadAhead::Refuses() const {
  return file_.kind == OpenFile::kRegular && refused_device_ == file_.device;
}

void ReadAhead::Count(std::size_t bytes) {
  read_ += bytes;
  until_probe_ -= std::min<std::uint64_t>(until_probe_, bytes);
  if (state_ == State::kCold) {
    plan_.Read(bytes);
    AskAhead();
  }
}

void ReadAhead::StartAsking() {
  carrier_ = Carrier::kPlan;
  if (file_.kind == OpenFile::kPipe) calls_.LargerPipe(file_.fd);
  PlanTheRest();
  if (position_ && size_ - *position_ > ReadAheadPlan::kStep) {
    calls_.Sequential(file_.fd);
    // A trial times reads that may not wait: where those are refused, and
    // each look at the pages costs three calls, the plan's requests.
    carrier_ = KernelCarries(file_.device) ? Carrier::kKernel
               : Refuses()                 ? Carrier::kPlan
                                           : Carrier::kTrial;
    waited_ = 0;
    if (carrier_ == Carrier::kTrial) trial_start_ = calls_.Nanoseconds();
    // This read has waited already: the next look is kBytesBetweenProbes on.
    until_probe_ = kBytesBetweenProbes;
  }
  AskAhead();
}

// The plan, from the current file's position on.
void ReadAhead::PlanTheRest() {
  position_.reset();
  if (file_.kind == OpenFile::kRegular) {
    position_ = file_.position ? *file_.position + read_ : calls_.Position(file_.fd);
    if (position_) size_ = std::max(file_.size, *position_);
  }
  plan_.Begin(turn_, position_.value_or(0),
              position_ ? std::optional<std::uint64_t>(size_) : std::nullopt);
}

void ReadAhead::AskAhead() {
  while (const std::optional<ReadAheadPlan::Request> request = plan_.Next()) {
    std::optional<std::uint64_t> size;
    if (request->target == ReadAheadPlan::Request::kAhead) {
      size = calls_.StartOfFile(list_[request->index], request->length, ReadAheadPlan::kStep);
    } else if (carrier_ == Carrier::kPlan) {
      calls_.WillNeed(file_.fd, request->offset, request->length);
    }
    // Where the kernel carries the file, the plan still counts its bytes
    // in the window, so that the files after it are asked for only near
    // its end.
    plan_.Made(*request, size);
  }
}

bool ReadAhead::KernelCarries(std::uint64_t device) {
  if (!device_ || device_->first != device) {
    device_ = {device, calls_.SequentialReadAhead(device).value_or(0) >= kKernelCarries};
  }
  return device_->second;
}

}  // namespace digest
