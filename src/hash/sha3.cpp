#include "hash/sha3.h"

#include <algorithm>

#include "hash/keccak_variants.h"

namespace digest {
namespace {

// XORs `size` bytes into the state from byte `offset` on.
void XorBytes(std::uint64_t* lanes, std::size_t offset, const unsigned char* bytes,
              std::size_t size) {
  for (std::size_t i = 0; i < size; ++i, ++offset) {
    lanes[offset / 8] ^= std::uint64_t{bytes[i]} << (8 * (offset % 8));
  }
}

}  // namespace

Sha3::Sha3(std::size_t digest_length)
    : variant_(&ChosenKeccakVariant()),
      digest_length_(static_cast<std::uint8_t>(digest_length)),
      rate_(static_cast<std::uint8_t>(200 - 2 * digest_length)),
      position_(0) {}

void Sha3::Update(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (position_ > 0) {
    const std::size_t take = std::min<std::size_t>(size, rate_ - position_);
    XorBytes(lanes_, position_, bytes, take);
    position_ = static_cast<std::uint8_t>(position_ + take);
    bytes += take;
    size -= take;
    if (position_ < rate_) return;
    variant_->permute(lanes_);
    position_ = 0;
  }
  const std::size_t blocks = size / rate_;
  if (blocks > 0) {
    variant_->absorb(lanes_, bytes, blocks, rate_ / 8);
    bytes += blocks * rate_;
    size -= blocks * rate_;
  }
  XorBytes(lanes_, 0, bytes, size);
  position_ = static_cast<std::uint8_t>(size);
}

void Sha3::Finish(unsigned char* digest) {
  // SHA-3's domain bits 01, then the first and last bits of pad10*1; the
  // two may share a byte when one byte of the block is left.
  constexpr unsigned char kDomainAndPadStart = 0x06;
  constexpr unsigned char kPadEnd = 0x80;
  XorBytes(lanes_, position_, &kDomainAndPadStart, 1);
  XorBytes(lanes_, rate_ - 1, &kPadEnd, 1);
  variant_->permute(lanes_);
  for (std::size_t i = 0; i < digest_length_; ++i) {
    digest[i] = static_cast<unsigned char>(lanes_[i / 8] >> (8 * (i % 8)));
  }
}

}  // namespace digest
