// The choice among the Keccak variants: the fastest that this processor
// runs, made once. Built twice: for the program, and with DIGEST_TESTING for
// the tests, fuzzers and benchmarks, which alone get keccak_test_helper.h's
// way to run another variant.
#include <iterator>
#include <utility>

#include "hash/cpu_features.h"
#include "hash/keccak_variants.h"
#if defined(DIGEST_TESTING)
#include "hash/keccak_test_helper.h"
#endif

namespace digest {
namespace {

bool Always() { return true; }
#if defined(__x86_64__)
bool HasBmi2() { return ThisCpu().bmi1_and_bmi2; }
#endif

// Slowest first: the last one that runs here is the one chosen.
struct Entry {
  KeccakVariant variant;
  bool (*runs_here)();
};
constexpr Entry kEntries[] = {
    {{"portable", PermutePortable, AbsorbPortable}, Always},
#if defined(__x86_64__)
    {{"bmi2", PermuteBmi2, AbsorbBmi2}, HasBmi2},
#endif
};

struct Supported {
  KeccakVariant variants[std::size(kEntries)];
  std::size_t count = 0;
};

const Supported& SupportedHere() {
  static const Supported supported = [] {
    Supported result;
    for (const Entry& entry : kEntries) {
      if (entry.runs_here()) result.variants[result.count++] = entry.variant;
    }
    return result;
  }();
  return supported;
}

#if defined(DIGEST_TESTING)
// Set by ScopedKeccakVariant alone.
const KeccakVariant* variant_for_testing = nullptr;
#endif

}  // namespace

const KeccakVariant& ChosenKeccakVariant() {
#if defined(DIGEST_TESTING)
  if (variant_for_testing != nullptr) return *variant_for_testing;
#endif
  const Supported& supported = SupportedHere();
  return supported.variants[supported.count - 1];
}

#if defined(DIGEST_TESTING)

std::span<const KeccakVariant> SupportedKeccakVariants() {
  const Supported& supported = SupportedHere();
  return {supported.variants, supported.count};
}

ScopedKeccakVariant::ScopedKeccakVariant(const KeccakVariant& variant)
    : previous_(std::exchange(variant_for_testing, &variant)) {}

ScopedKeccakVariant::~ScopedKeccakVariant() { variant_for_testing = previous_; }

#endif

}  // namespace digest
