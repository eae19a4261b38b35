// Test hooks for the Keccak variants, apart from the interface: defined
// only where keccak_dispatch.cpp is built with DIGEST_TESTING (the library
// digest_hash_testing, which tests, fuzzers and benchmarks link), never in
// the program, as tests/layers checks.
#pragma once

#include <span>

#include "hash/algorithm.h"
#include "hash/keccak_variants.h"

namespace digest {

// Every variant this machine can run, the portable one first: all of them
// must give the same results, and the tests hold each to that.
std::span<const KeccakVariant> SupportedKeccakVariants();

// The variants worth running a digest of `algorithm` on (each under a
// ScopedKeccakVariant): every one this machine runs for SHA-3, and one
// (which is not used) for the others.
inline std::span<const KeccakVariant> KeccakVariantsFor(Algorithm algorithm) {
  const std::span<const KeccakVariant> all = SupportedKeccakVariants();
  return algorithm == Algorithm::kSha3 ? all : all.first(1);
}

// While it lives, every Sha3 made (and so every Hasher) runs on `variant`
// instead of the one chosen for this machine.
class ScopedKeccakVariant {
 public:
  explicit ScopedKeccakVariant(const KeccakVariant& variant);
  ~ScopedKeccakVariant();
  ScopedKeccakVariant(const ScopedKeccakVariant&) = delete;
  ScopedKeccakVariant& operator=(const ScopedKeccakVariant&) = delete;

 private:
  const KeccakVariant* previous_;
};

}  // namespace digest
