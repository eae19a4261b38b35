// Each Keccak variant this machine runs, on its own: the permutation against
// published values, and absorbing whole blocks at every rate a sponge could
// have against XORing each block in and permuting.
#include "hash/keccak_variants.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hash/keccak_test_helper.h"

namespace digest {
namespace {

// Lane 0 of Keccak-f[1600] applied once and twice to the zero state, as
// published with the Keccak reference.
TEST(KeccakVariantsTest, PermutationOfTheZeroState) {
  for (const KeccakVariant& keccak : SupportedKeccakVariants()) {
    std::uint64_t lanes[25] = {};
    keccak.permute(lanes);
    EXPECT_EQ(lanes[0], 0xF1258F7940E1DDE7u) << keccak.name;
    keccak.permute(lanes);
    EXPECT_EQ(lanes[0], 0x2D5C954DF96ECB3Cu) << keccak.name;
  }
}

// Rates of 1 to 24 lanes, SHA-3's four (18, 17, 13 and 9) among them, from a
// state that is not zero, one to three blocks at a time.
TEST(KeccakVariantsTest, AbsorbIsXorThenPermuteAtEveryRate) {
  for (const KeccakVariant& keccak : SupportedKeccakVariants()) {
    for (std::size_t rate_lanes = 1; rate_lanes <= 24; ++rate_lanes) {
      for (std::size_t blocks = 1; blocks <= 3; ++blocks) {
        std::vector<unsigned char> data(8 * rate_lanes * blocks);
        for (std::size_t i = 0; i < data.size(); ++i) {
          data[i] = static_cast<unsigned char>(i * 167 + rate_lanes);
        }
        std::uint64_t expected[25], absorbed[25];
        for (std::size_t lane = 0; lane < 25; ++lane) {
          expected[lane] = absorbed[lane] = 0x9E3779B97F4A7C15u * (lane + 1);
        }
        for (std::size_t block = 0; block < blocks; ++block) {
          for (std::size_t lane = 0; lane < rate_lanes; ++lane) {
            for (std::size_t byte = 0; byte < 8; ++byte) {
              expected[lane] ^= std::uint64_t{data[8 * (rate_lanes * block + lane) + byte]}
                                << (8 * byte);
            }
          }
          keccak.permute(expected);
        }
        keccak.absorb(absorbed, data.data(), blocks, rate_lanes);
        for (std::size_t lane = 0; lane < 25; ++lane) {
          ASSERT_EQ(absorbed[lane], expected[lane])
              << keccak.name << ", " << rate_lanes << " lanes a block, " << blocks
              << " blocks: lane " << lane;
        }
      }
    }
  }
}

}  // namespace
}  // namespace digest
