// The Keccak variant for x86-64 with BMI1 and BMI2: the same code, where
// chi gets its and-not (andn) and the rotations a form that leaves their
// source alone (rorx); a few per cent faster.
#include "digest/keccak_rounds.h"
#include "digest/keccak_variants.h"

#if defined(__x86_64__)

namespace digest {

[[gnu::target("bmi,bmi2")]] void PermuteBmi2(std::uint64_t* lanes) { keccak_body::Permute(lanes); }

[[gnu::target("bmi,bmi2")]] void AbsorbBmi2(std::uint64_t* lanes, const unsigned char* data,
                                            std::size_t blocks, std::size_t rate_lanes) {
  keccak_body::AbsorbBody(lanes, data, blocks, rate_lanes);
}

}  // namespace digest

#endif
