// The Keccak variant for every machine: plain C++ that any compiler maps to
// the target's own instructions.
#include "hash/keccak_rounds.h"
#include "hash/keccak_variants.h"

namespace digest {

void PermutePortable(std::uint64_t* lanes) { keccak_rounds::Permute(lanes); }

void AbsorbPortable(std::uint64_t* lanes, const unsigned char* data, std::size_t blocks,
                    std::size_t rate_lanes) {
  keccak_rounds::AbsorbBlocks(lanes, data, blocks, rate_lanes);
}

}  // namespace digest
