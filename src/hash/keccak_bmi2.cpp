// The Keccak variant for x86-64 with BMI1 and BMI2: the same code, where
// chi gets its and-not (andn) and the rotations a form that leaves their
// source alone (rorx); a few per cent faster.
#include "hash/keccak_rounds.h"
#include "hash/keccak_variants.h"

#if defined(__x86_64__)

namespace digest {

[[gnu::target("bmi,bmi2")]] void PermuteBmi2(std::uint64_t* lanes) {
  keccak_rounds::Permute(lanes);
}

[[gnu::target("bmi,bmi2")]] void AbsorbBmi2(std::uint64_t* lanes, const unsigned char* data,
                                            std::size_t blocks, std::size_t rate_lanes) {
  keccak_rounds::AbsorbBlocks(lanes, data, blocks, rate_lanes);
}

}  // namespace digest

#endif
