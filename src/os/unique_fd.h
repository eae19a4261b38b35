// Owner of one file descriptor, closed when the owner goes.
#pragma once

#include <utility>

namespace digest {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.fd_, -1));
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  int get() const { return fd_; }
  // Closes the descriptor held, if any, and holds `fd`. Closing cannot be
  // retried usefully on Linux, so its result is not looked at.
  void Reset(int fd = -1);

 private:
  int fd_ = -1;
};

}  // namespace digest
