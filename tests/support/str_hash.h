// The whole-buffer rules that the streamed digests must agree with: the
// digest of bytes in memory, and trimming white space from both ends.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "digest/hasher.h"
#include "digest/keccak_test_helper.h"
#include "text/white_space.h"
#include "tools/hash_names.h"

namespace digest::testing {

// The lower-case hex digest of `data` under the tool's algorithm, in one go.
inline std::string StrHash(const Tool& tool, std::string_view data) {
  Hasher hasher(tool);
  hasher.Update(data.data(), data.size());
  return hasher.FinishHex();
}

// The Keccak variants worth running for `tool` (each under a
// ScopedKeccakVariant): every one this machine supports for SHA-3, and one
// (which is not used) for the others.
inline std::span<const KeccakVariant> KeccakVariantsFor(const Tool& tool) {
  const std::span<const KeccakVariant> all = SupportedKeccakVariants();
  return tool.algorithm == Algorithm::kSha3 ? all : all.first(1);
}

// What is left of `text` after removing white-space characters from both
// ends; a view of `text`.
inline std::string_view TrimWhiteSpace(std::string_view text) {
  text.remove_prefix(LengthOfLeadingWhiteSpace(text));
  return text.substr(0, StartOfTrailingWhiteSpace(text));
}

}  // namespace digest::testing
