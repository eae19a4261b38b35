// SHA-3 (FIPS 202): the Keccak-f[1600] sponge with SHA-3's padding.
#pragma once

#include <cstddef>
#include <cstdint>

namespace digest {

// One implementation of the permutation (hash/keccak_variants.h).
struct KeccakVariant;

// An incremental SHA3-224, -256, -384 or -512 digest, on the fastest Keccak
// variant that this machine runs. Plain data: copying it copies the
// digest's state.
class Sha3 {
 public:
  static constexpr std::size_t kMaxDigestLength = 64;

  // `digest_length` in bytes: 28, 32, 48 or 64. The rate is what the
  // capacity of twice the digest length leaves of the 200-byte state.
  explicit Sha3(std::size_t digest_length);

  void Update(const void* data, std::size_t size);

  // Pads the message, squeezes the digest into `digest` and
  // leaves the object unusable until it is assigned a fresh one.
  void Finish(unsigned char* digest);

 private:
  std::uint64_t lanes_[25] = {};
  const KeccakVariant* variant_;
  std::uint8_t digest_length_;
  std::uint8_t rate_;      // bytes absorbed per permutation
  std::uint8_t position_;  // bytes of the current block absorbed so far
};

}  // namespace digest
