#include "digest/trimmed_stream_digest.h"

#include <cstring>

#include "text/utf8.h"
#include "text/white_space.h"

namespace digest {

TrimmedStreamDigest::TrimmedStreamDigest(const Tool& tool, std::span<char, kStorageSize> storage)
    : hasher_(tool.algorithm, tool.digest_length), buffer_(storage.data()) {}

std::span<char> TrimmedStreamDigest::Space() { return {buffer_ + kCarryRoom, kReadSize}; }

void TrimmedStreamDigest::Append(std::size_t size) {
  // The carried bytes sit right before the read area: one contiguous text.
  Take({buffer_ + kCarryRoom - carry_, carry_ + size}, false);
}

std::string TrimmedStreamDigest::FinishHex() {
  Take({buffer_ + kCarryRoom - carry_, carry_}, true);
  return before_run_ ? before_run_->FinishHex() : hasher_.FinishHex();
}

void TrimmedStreamDigest::Take(std::string_view text, bool at_end) {
  // Units that more bytes could still complete wait for the next piece.
  const std::size_t open = at_end ? 0 : IncompleteUtf8Tail(text);
  std::string_view settled = text.substr(0, text.size() - open);
  if (leading_) {
    settled.remove_prefix(LengthOfLeadingWhiteSpace(settled));
    leading_ = settled.empty();
  }
  if (!settled.empty()) {
    const std::size_t run = StartOfTrailingWhiteSpace(settled);
    if (run > 0) {
      // Something other than white space: any run before it was inside.
      before_run_.reset();
      hasher_.Update(settled.data(), run);
    }
    if (run < settled.size()) {
      if (!before_run_) before_run_ = hasher_;
      hasher_.Update(settled.data() + run, settled.size() - run);
    }
  }
  carry_ = open;
  std::memmove(buffer_ + kCarryRoom - open, text.data() + text.size() - open, open);
}

}  // namespace digest
