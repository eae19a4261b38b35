// The Keccak-f[1600] rounds and whole-block absorbing, written once and
// compiled by each variant file for its own instruction set. Only those files
// include this header.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace digest::keccak_rounds {

inline constexpr std::uint64_t kRoundConstants[24] = {
    0x0000000000000001, 0x0000000000008082, 0x800000000000808a, 0x8000000080008000,
    0x000000000000808b, 0x0000000080000001, 0x8000000080008081, 0x8000000000008009,
    0x000000000000008a, 0x0000000000000088, 0x0000000080008009, 0x000000008000000a,
    0x000000008000808b, 0x800000000000008b, 0x8000000000008089, 0x8000000000008003,
    0x8000000000008002, 0x8000000000000080, 0x000000000000800a, 0x800000008000000a,
    0x8000000080008081, 0x8000000000008080, 0x0000000080000001, 0x8000000080008008,
};

// Chi on one row of five lanes, already moved into place by rho and pi.
[[gnu::always_inline]] inline void Row(std::uint64_t b0, std::uint64_t b1, std::uint64_t b2,
                                       std::uint64_t b3, std::uint64_t b4, std::uint64_t* out) {
  out[0] = b0 ^ (~b1 & b2);
  out[1] = b1 ^ (~b2 & b3);
  out[2] = b2 ^ (~b3 & b4);
  out[3] = b3 ^ (~b4 & b0);
  out[4] = b4 ^ (~b0 & b1);
}

// Folds one row of the new state into its column parities. Written out:
// a loop here would keep the parities in memory.
[[gnu::always_inline]] inline void AddToParity(const std::uint64_t* row, std::uint64_t* c) {
  c[0] ^= row[0];
  c[1] ^= row[1];
  c[2] ^= row[2];
  c[3] ^= row[3];
  c[4] ^= row[4];
}

// One round from `a` into `e`. `c` holds the column parities of `a` on
// entry and those of `e` on return, gathered while each row is still in
// registers. Only constant indices, so that the lanes stay in registers
// (or the compiler's own spill slots) once inlined.
[[gnu::always_inline]] inline void Round(const std::uint64_t* a, std::uint64_t* e, std::uint64_t* c,
                                         std::uint64_t round_constant) {
  // Theta: each column's parity, folded into its two neighbours.
  const std::uint64_t d0 = c[4] ^ std::rotl(c[1], 1);
  const std::uint64_t d1 = c[0] ^ std::rotl(c[2], 1);
  const std::uint64_t d2 = c[1] ^ std::rotl(c[3], 1);
  const std::uint64_t d3 = c[2] ^ std::rotl(c[4], 1);
  const std::uint64_t d4 = c[3] ^ std::rotl(c[0], 1);
  // Rho and pi: lane (x, y) turns by its offset and moves to (y, 2x + 3y);
  // each call gathers the five lanes that land in one row.
  Row(a[0] ^ d0, std::rotl(a[6] ^ d1, 44), std::rotl(a[12] ^ d2, 43), std::rotl(a[18] ^ d3, 21),
      std::rotl(a[24] ^ d4, 14), e + 0);
  e[0] ^= round_constant;  // iota
  c[0] = c[1] = c[2] = c[3] = c[4] = 0;
  AddToParity(e + 0, c);
  Row(std::rotl(a[3] ^ d3, 28), std::rotl(a[9] ^ d4, 20), std::rotl(a[10] ^ d0, 3),
      std::rotl(a[16] ^ d1, 45), std::rotl(a[22] ^ d2, 61), e + 5);
  AddToParity(e + 5, c);
  Row(std::rotl(a[1] ^ d1, 1), std::rotl(a[7] ^ d2, 6), std::rotl(a[13] ^ d3, 25),
      std::rotl(a[19] ^ d4, 8), std::rotl(a[20] ^ d0, 18), e + 10);
  AddToParity(e + 10, c);
  Row(std::rotl(a[4] ^ d4, 27), std::rotl(a[5] ^ d0, 36), std::rotl(a[11] ^ d1, 10),
      std::rotl(a[17] ^ d2, 15), std::rotl(a[23] ^ d3, 56), e + 15);
  AddToParity(e + 15, c);
  Row(std::rotl(a[2] ^ d2, 62), std::rotl(a[8] ^ d3, 55), std::rotl(a[14] ^ d4, 39),
      std::rotl(a[15] ^ d0, 41), std::rotl(a[21] ^ d1, 2), e + 20);
  AddToParity(e + 20, c);
}

// The 24 rounds on lanes the caller holds in a local array.
[[gnu::always_inline]] inline void Rounds(std::uint64_t* a) {
  std::uint64_t e[25];
  std::uint64_t c[5];
  c[0] = a[0] ^ a[5] ^ a[10] ^ a[15] ^ a[20];
  c[1] = a[1] ^ a[6] ^ a[11] ^ a[16] ^ a[21];
  c[2] = a[2] ^ a[7] ^ a[12] ^ a[17] ^ a[22];
  c[3] = a[3] ^ a[8] ^ a[13] ^ a[18] ^ a[23];
  c[4] = a[4] ^ a[9] ^ a[14] ^ a[19] ^ a[24];
  for (int round = 0; round < 24; round += 2) {
    Round(a, e, c, kRoundConstants[round]);
    Round(e, a, c, kRoundConstants[round + 1]);
  }
}

[[gnu::always_inline]] inline void Permute(std::uint64_t* lanes) {
  std::uint64_t a[25];
  std::memcpy(a, lanes, sizeof a);
  Rounds(a);
  std::memcpy(lanes, a, sizeof a);
}

[[gnu::always_inline]] inline std::uint64_t LoadLittleEndian(const unsigned char* bytes) {
  std::uint64_t value;
  std::memcpy(&value, bytes, sizeof value);
  if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap64(value);
  return value;
}

// Whole blocks of a rate known at compile time: the state stays in local
// variables from one block to the next.
template <std::size_t... kLane>
[[gnu::always_inline]] inline void AbsorbRate(std::uint64_t* lanes, const unsigned char* data,
                                              std::size_t blocks, std::index_sequence<kLane...>) {
  std::uint64_t a[25];
  std::memcpy(a, lanes, sizeof a);
  for (; blocks > 0; --blocks) {
    ((a[kLane] ^= LoadLittleEndian(data + 8 * kLane)), ...);
    Rounds(a);
    data += 8 * sizeof...(kLane);
  }
  std::memcpy(lanes, a, sizeof a);
}

// Whole blocks of any rate: the same work without a rate known in advance.
[[gnu::always_inline]] inline void AbsorbAnyRate(std::uint64_t* lanes, const unsigned char* data,
                                                 std::size_t blocks, std::size_t rate_lanes) {
  std::uint64_t a[25];
  std::memcpy(a, lanes, sizeof a);
  for (; blocks > 0; --blocks) {
    for (std::size_t lane = 0; lane < rate_lanes; ++lane) {
      a[lane] ^= LoadLittleEndian(data + 8 * lane);
    }
    Rounds(a);
    data += 8 * rate_lanes;
  }
  std::memcpy(lanes, a, sizeof a);
}

// SHA3-224, -256, -384 and -512 absorb 18, 17, 13 and 9 lanes a block.
[[gnu::always_inline]] inline void AbsorbBlocks(std::uint64_t* lanes, const unsigned char* data,
                                                std::size_t blocks, std::size_t rate_lanes) {
  switch (rate_lanes) {
    case 18: return AbsorbRate(lanes, data, blocks, std::make_index_sequence<18>());
    case 17: return AbsorbRate(lanes, data, blocks, std::make_index_sequence<17>());
    case 13: return AbsorbRate(lanes, data, blocks, std::make_index_sequence<13>());
    case 9: return AbsorbRate(lanes, data, blocks, std::make_index_sequence<9>());
    default: return AbsorbAnyRate(lanes, data, blocks, rate_lanes);
  }
}

}  // namespace digest::keccak_rounds
