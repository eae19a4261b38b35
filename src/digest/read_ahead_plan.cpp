/*
 * Derives each request from running byte counts: how far the current file is read and asked for,
 * and what later files were asked for. Callers alternate Next and Made until nullopt; Next changes
 * nothing, so without Made it would repeat itself. Begin and Read can free room in the window.
 */
#include "digest/read_ahead_plan.h"

#include <algorithm>

namespace digest {

void ReadAheadPlan::Begin(std::size_t index, std::uint64_t position,
                          std::optional<std::uint64_t> size) {
  // Files between the last one and this (they could not be opened) are
  // left behind with what was asked of them.
  asked_to_ = 0;
  while (!ahead_.empty() && ahead_.front().index <= index) {
    // Bytes asked for while this file was still ahead are not asked for again.
    if (ahead_.front().index == index) asked_to_ = ahead_.front().asked;
    ahead_bytes_ -= ahead_.front().asked;
    ahead_.pop_front();
  }
  started_ = true;
  current_ = index;
  size_ = size;
  read_to_ = position;
  asked_to_ = std::max(asked_to_, position);
}

void ReadAheadPlan::Read(std::uint64_t bytes) {
  read_to_ += bytes;
  asked_to_ = std::max(asked_to_, read_to_);
}

// Cannot wrap, as asked_to_ never falls below read_to_.
std::uint64_t ReadAheadPlan::InFlight() const { return asked_to_ - read_to_ + ahead_bytes_; }

std::optional<ReadAheadPlan::Request> ReadAheadPlan::Next() const {
  if (!started_) return std::nullopt;
  if (size_ && asked_to_ < *size_) {
    const std::uint64_t length = std::min(kStep, *size_ - asked_to_);
    if (InFlight() + length > kWindow) return std::nullopt;
    return Request{Request::kCurrent, current_, asked_to_, length};
  }
  // Past a file asked for in part, the window is full.
  if (!ahead_.empty() && !ahead_.back().whole) return std::nullopt;
  const std::size_t next = ahead_.empty() ? current_ + 1 : ahead_.back().index + 1;
  if (next >= files_ || ahead_.size() >= kFilesAhead || InFlight() + kStep > kWindow) {
    return std::nullopt;
  }
  // With 20 MiB in flight the file is offered 12 MiB; never less than kStep.
  return Request{Request::kAhead, next, 0, kWindow - InFlight()};
}

void ReadAheadPlan::Made(const Request& request, std::optional<std::uint64_t> size) {
  if (request.target == Request::kCurrent) {
    asked_to_ = request.offset + request.length;
    return;
  }
  const std::uint64_t asked = size ? std::min(*size, request.length) : 0;
  // A file without a size counts as whole with 0 bytes, so Next moves past it.
  ahead_.push_back({request.index, asked, !size || *size <= request.length});
  ahead_bytes_ += asked;
}

}  // namespace digest
