// Test hooks for the Keccak variants, apart from the interface: tests,
// fuzzers and benchmarks include this, the program never does.
#pragma once

#include <span>

#include "digest/keccak_variants.h"

namespace digest {

// Every variant this machine can run, the portable one first: all of them
// must give the same results, and the tests hold each to that.
std::span<const KeccakVariant> SupportedKeccakVariants();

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
