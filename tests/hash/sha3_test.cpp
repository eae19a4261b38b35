// The SHA-3 sponge at the edges of its blocks, on every Keccak variant this
// machine runs, against libcrypto's own SHA-3: message lengths around the
// rate, fed whole, a byte at a time, and split across a block boundary.
#include "hash/sha3.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>

#include "hash/hasher.h"
#include "hash/keccak_test_helper.h"
#include "support/libcrypto_reference.h"
#include "text/hex.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

std::string Sha3Hex(const KeccakVariant& keccak, std::size_t digest_length,
                    const std::string& message, std::size_t piece) {
  const ScopedKeccakVariant use(keccak);
  Sha3 sponge(digest_length);
  for (std::size_t pos = 0; pos < message.size(); pos += piece) {
    sponge.Update(message.data() + pos, std::min(piece, message.size() - pos));
  }
  unsigned char out[Sha3::kMaxDigestLength];
  sponge.Finish(out);
  return HexEncode(out, digest_length);
}

TEST(Sha3Test, LengthsAroundTheRateInEveryFeeding) {
  for (const Tool& tool : HashNames) {
    if (tool.algorithm != Algorithm::kSha3) continue;
    const std::size_t rate = 200 - 2 * tool.digest_length;
    for (const std::size_t length : {std::size_t{0}, std::size_t{1}, rate - 1, rate, rate + 1,
                                     2 * rate - 1, 2 * rate, 2 * rate + 1, 7 * rate + 3}) {
      std::string message(length, '\0');
      for (std::size_t i = 0; i < length; ++i) message[i] = static_cast<char>(i * 131 + length);
      const std::optional<std::string> expected = testing::LibcryptoHex(tool, message);
      ASSERT_TRUE(expected) << tool.name;
      for (const KeccakVariant& keccak : SupportedKeccakVariants()) {
        for (const std::size_t piece : {std::size_t{1}, rate - 1, rate, rate + 1, length + 1}) {
          EXPECT_EQ(Sha3Hex(keccak, tool.digest_length, message, piece), *expected)
              << tool.name << " on " << keccak.name << ", " << length << " bytes in pieces of "
              << piece;
        }
      }
    }
  }
}

}  // namespace
}  // namespace digest
