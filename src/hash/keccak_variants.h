// The implementations behind Sha3, one file each, and the one chosen for
// this machine (keccak_dispatch.cpp puts them in its table and chooses).
#pragma once

#include <cstddef>
#include <cstdint>

namespace digest {

// One implementation of the permutation Keccak-f[1600], on 25 lanes, lane
// (x, y) at index x + 5y, each lane's bytes in little-endian order.
struct KeccakVariant {
  const char* name;
  void (*permute)(std::uint64_t* lanes);
  // Absorbs `blocks` whole blocks of `rate_lanes` lanes each, permuting
  // after each.
  void (*absorb)(std::uint64_t* lanes, const unsigned char* data, std::size_t blocks,
                 std::size_t rate_lanes);
};

void PermutePortable(std::uint64_t* lanes);
void AbsorbPortable(std::uint64_t* lanes, const unsigned char* data, std::size_t blocks,
                    std::size_t rate_lanes);

#if defined(__x86_64__)
void PermuteBmi2(std::uint64_t* lanes);
void AbsorbBmi2(std::uint64_t* lanes, const unsigned char* data, std::size_t blocks,
                std::size_t rate_lanes);
#endif

// The fastest variant that this machine runs, chosen at the first call (or
// the one a ScopedKeccakVariant set, in tests).
const KeccakVariant& ChosenKeccakVariant();

}  // namespace digest
