#include "digest/trimmed_stream.h"

#include <cstring>
#include <utility>

#include "platform/utf8.h"
#include "platform/white_space.h"

namespace digest {

TrimmedStream::TrimmedStream(Hasher hasher)
    : hasher_(std::move(hasher)),
      buffer_(std::make_unique_for_overwrite<char[]>(kCarryRoom + kReadSize)),
      held_(std::make_unique_for_overwrite<char[]>(kHoldLimit)) {}

std::optional<TrimmedStream> TrimmedStream::Create(const Tool& tool) {
  std::optional<Hasher> hasher = Hasher::Create(tool);
  if (!hasher) return std::nullopt;
  return TrimmedStream(std::move(*hasher));
}

std::span<char> TrimmedStream::Space() { return {buffer_.get() + kCarryRoom, kReadSize}; }

bool TrimmedStream::Append(std::size_t size) {
  // The carried bytes sit right before the read area: one contiguous text.
  return Take({buffer_.get() + kCarryRoom - carry_, carry_ + size}, false);
}

std::optional<std::string> TrimmedStream::FinishHex() {
  if (!Take({buffer_.get() + kCarryRoom - carry_, carry_}, true)) return std::nullopt;
  // Whatever white space is held or was fed on is the trailing run.
  return run_fed_ ? before_run_->FinishHex() : hasher_.FinishHex();
}

bool TrimmedStream::Take(std::string_view text, bool at_end) {
  // Units that more bytes could still complete wait for the next piece.
  const std::size_t open = at_end ? 0 : IncompleteUtf8Tail(text);
  std::string_view settled = text.substr(0, text.size() - open);
  if (leading_) {
    settled.remove_prefix(LeadingWhiteSpace(settled));
    leading_ = settled.empty();
  }
  if (!settled.empty()) {
    const std::size_t run = TrailingWhiteSpace(settled);
    if (run > 0) {
      // Something other than white space: the run so far was inside.
      if (!EndRun() || !hasher_.Update(settled.data(), run)) return false;
    }
    if (!Hold(settled.substr(run))) return false;
  }
  carry_ = open;
  std::memmove(buffer_.get() + kCarryRoom - open, text.data() + text.size() - open, open);
  return true;
}

bool TrimmedStream::Hold(std::string_view white) {
  if (run_fed_) return hasher_.Update(white.data(), white.size());
  if (held_size_ + white.size() <= kHoldLimit) {
    std::memcpy(held_.get() + held_size_, white.data(), white.size());
    held_size_ += white.size();
    return true;
  }
  // Too long to hold: keep the state from before the run, then feed it on.
  before_run_ = hasher_.Clone();
  if (!before_run_ || !hasher_.Update(held_.get(), held_size_) ||
      !hasher_.Update(white.data(), white.size())) {
    return false;
  }
  held_size_ = 0;
  run_fed_ = true;
  return true;
}

bool TrimmedStream::EndRun() {
  if (run_fed_) {
    run_fed_ = false;
    before_run_.reset();
    return true;
  }
  const bool fed = hasher_.Update(held_.get(), held_size_);
  held_size_ = 0;
  return fed;
}

}  // namespace digest
