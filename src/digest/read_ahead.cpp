#include "digest/read_ahead.h"

#include <algorithm>

namespace digest {

ReadAhead::ReadAhead(std::span<const std::string> list, ReadCalls& calls)
    : list_(list), calls_(calls), plan_(list.size()) {}

ReadAhead::ReadAhead(ReadCalls& calls) : calls_(calls), plan_(1) {}

void ReadAhead::Begin(std::size_t turn, const OpenFile& file) {
  turn_ = turn;
  file_ = file;
  read_ = 0;
  until_probe_ = 0;
  if (state_ == State::kCold) {
    StartAsking();
  } else {
    // Only a file or a pipe can tell that a read would wait.
    state_ = file.kind == OpenFile::kOther ? State::kUntold : State::kWarm;
  }
}

std::optional<std::size_t> ReadAhead::Read(void* buffer, std::size_t size) {
  // A read that may not wait costs a little more than one that may: one
  // in each interval tells soon enough that the device is needed.
  if (state_ == State::kWarm && until_probe_ == 0) {
    const ReadInMemory ready = calls_.ReadIfInMemory(file_.fd, buffer, size);
    switch (ready.outcome) {
      case ReadInMemory::kRead:
        read_ += ready.count;
        until_probe_ = kProbeInterval - std::min<std::uint64_t>(kProbeInterval, ready.count);
        return ready.count;
      case ReadInMemory::kFailed: return std::nullopt;
      case ReadInMemory::kNotSupported: state_ = State::kUntold; break;
      case ReadInMemory::kWouldWait:
        if (file_.kind == OpenFile::kRegular) {
          state_ = State::kCold;
          StartAsking();
        } else {
          // A pipe waits for its writer, not for a device: the files
          // after it are no more likely to be out of memory.
          calls_.LargerPipe(file_.fd);
          state_ = State::kUntold;
        }
        break;
    }
  }
  const std::optional<std::size_t> got = calls_.Read(file_.fd, buffer, size);
  if (!got) return got;
  read_ += *got;
  if (state_ == State::kWarm) until_probe_ -= std::min<std::uint64_t>(until_probe_, *got);
  if (state_ == State::kCold) {
    plan_.Read(*got);
    AskAhead();
  }
  return got;
}

void ReadAhead::StartAsking() {
  kernel_carries_ = false;
  std::optional<std::uint64_t> position, size;
  if (file_.kind == OpenFile::kRegular) {
    position = file_.position ? *file_.position + read_ : calls_.Position(file_.fd);
    if (position) size = std::max(file_.size, *position);
  } else if (file_.kind == OpenFile::kPipe) {
    calls_.LargerPipe(file_.fd);
  }
  plan_.Begin(turn_, position.value_or(0), size);
  if (size && *size - *position > ReadAheadPlan::kStep) {
    calls_.Sequential(file_.fd);
    kernel_carries_ = KernelCarries(file_.device);
  }
  AskAhead();
}

void ReadAhead::AskAhead() {
  while (const std::optional<ReadAheadPlan::Request> request = plan_.Next()) {
    std::optional<std::uint64_t> size;
    if (request->target == ReadAheadPlan::Request::kAhead) {
      size = calls_.StartOfFile(list_[request->index], request->length, ReadAheadPlan::kStep);
    } else if (!kernel_carries_) {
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
