// The implementations behind KeccakVariant, one file each; keccak.cpp alone
// puts them in its table.
#pragma once

#include <cstddef>
#include <cstdint>

namespace digest {

void PermutePortable(std::uint64_t* lanes);
void AbsorbPortable(std::uint64_t* lanes, const unsigned char* data, std::size_t blocks,
                    std::size_t rate_lanes);

#if defined(__x86_64__)
void PermuteBmi2(std::uint64_t* lanes);
void AbsorbBmi2(std::uint64_t* lanes, const unsigned char* data, std::size_t blocks,
                std::size_t rate_lanes);
#endif

}  // namespace digest
