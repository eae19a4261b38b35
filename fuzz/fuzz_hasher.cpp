// Every algorithm against libcrypto's EVP digests, on random bytes fed in
// random pieces, with copies of the state taken on the way: a wrong Keccak
// lane, padding or block boundary shows at once.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "digest/hasher.h"
#include "fuzz_check.h"
#include "support/libcrypto_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Byte 0 picks the tool, byte 1 the piece sizes; the rest is the message.
  const digest::Tool& tool = digest::HashNames[data[0] % digest::HashNames.size()];
  const std::size_t step = 1 + data[1] % 200;  // up to past the largest rate, 144 bytes
  const std::string_view message(reinterpret_cast<const char*>(data + 2), size - 2);

  digest::Hasher hasher(tool);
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
  const std::optional<std::string> expected = digest::testing::LibcryptoHex(tool, message);
  FUZZ_CHECK(expected.has_value());
  FUZZ_CHECK(hasher.FinishHex() == *expected);
  if (copy) {
    // The copy goes on by itself, after its original has finished.
    copy->Update(message.data() + copied_at, message.size() - copied_at);
    FUZZ_CHECK(copy->FinishHex() == *expected);
  }
  hasher.Restart();
  FUZZ_CHECK(hasher.FinishHex() == digest::testing::LibcryptoHex(tool, ""));
  return 0;
}
