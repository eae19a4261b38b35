// The whole-buffer rules that the streamed digests must agree with: the
// digest of bytes in memory, and trimming white space from both ends.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "digest/hasher.h"
#include "text/white_space.h"
#include "tools/hash_names.h"

namespace digest::testing {

// The lower-case hex digest of `data` under the tool's algorithm, in one go;
// SHA-3 on the Keccak variant given.
inline std::string StrHash(const Tool& tool, std::string_view data,
                           const KeccakVariant& keccak = ChosenKeccakVariant()) {
  Hasher hasher(tool, keccak);
  hasher.Update(data.data(), data.size());
  return hasher.FinishHex();
}

// The Keccak variants worth running for `tool`: every one this machine
// supports for SHA-3, and one (which is not used) for the others.
inline std::span<const KeccakVariant> KeccakVariantsFor(const Tool& tool) {
  const std::span<const KeccakVariant> all = SupportedKeccakVariants();
  return tool.algorithm == Algorithm::kSha3 ? all : all.first(1);
}

// What is left of `text` after removing white-space characters from both
// ends; a view of `text`.
inline std::string_view TrimWhiteSpace(std::string_view text) {
  text.remove_prefix(LeadingWhiteSpace(text));
  return text.substr(0, TrailingWhiteSpace(text));
}

}  // namespace digest::testing
