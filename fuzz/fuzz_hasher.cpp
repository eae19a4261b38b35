// Every algorithm, SHA-3 on every Keccak variant this machine runs, against
// libcrypto's EVP digests, on random bytes fed in random pieces, with copies
// of the state taken on the way: a wrong Keccak lane, padding or block
// boundary shows at once.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "hash/hasher.h"
#include "hash/keccak_test_helper.h"
#include "support/libcrypto_reference.h"
#include "support/str_hash.h"

namespace {

// Feeds `message` to `hasher` in pieces that start at `step` bytes, takes a
// copy half-way, and checks both against `expected`; then the empty message.
void Check(digest::Hasher hasher, std::string_view message, std::size_t step,
           const std::string& expected, const std::string& expected_empty) {
  std::optional<digest::Hasher> copy;
  std::size_t copied_at = 0;
  for (std::size_t pos = 0, piece = step; pos < message.size(); piece = piece * 7 % 211 + 1) {
    const std::size_t take = std::min(piece, message.size() - pos);
    hasher.Update(message.data() + pos, take);
    pos += take;
    if (!copy && pos >= message.size() / 2) {
      copy = hasher;
      copied_at = pos;
    }
  }
  FUZZ_CHECK(hasher.FinishHex() == expected);
  if (copy) {
    // The copy goes on by itself, after its original has finished.
    copy->Update(message.data() + copied_at, message.size() - copied_at);
    FUZZ_CHECK(copy->FinishHex() == expected);
  }
  hasher.Restart();
  FUZZ_CHECK(hasher.FinishHex() == expected_empty);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Byte 0 picks the tool, byte 1 the piece sizes; the rest is the message.
  const digest::Tool& tool = digest::HashNames[data[0] % digest::HashNames.size()];
  const std::size_t step = 1 + data[1] % 200;  // up to past the largest rate, 144 bytes
  const std::string_view message(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::optional<std::string> expected = digest::testing::LibcryptoHex(tool, message);
  const std::optional<std::string> expected_empty = digest::testing::LibcryptoHex(tool, "");
  FUZZ_CHECK(expected.has_value() && expected_empty.has_value());
  // SHA-3 on every Keccak variant this machine runs.
  for (const digest::KeccakVariant& keccak : digest::KeccakVariantsFor(tool.algorithm)) {
    const digest::ScopedKeccakVariant use(keccak);
    Check(digest::Hasher(tool.algorithm, tool.digest_length), message, step, *expected,
          *expected_empty);
  }
  return 0;
}
