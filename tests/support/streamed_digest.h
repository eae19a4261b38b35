// Feeds bytes to the streamed standard-input digest the way reads would
// deliver them: the one read-and-feed loop of its tests and its fuzzer.
#pragma once

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "digest/trimmed_stream_digest.h"
#include "tools/hash_names.h"

namespace digest::testing {

// The digest of `input` delivered in pieces that end at `cuts` (ascending),
// each piece further cut to the room the stream offers.
inline std::string DigestInPieces(const Tool& tool, std::string_view input,
                                  std::vector<std::size_t> cuts) {
  std::vector<char> storage(TrimmedStreamDigest::kStorageSize);
  TrimmedStreamDigest stream(tool, std::span<char, TrimmedStreamDigest::kStorageSize>(storage));
  cuts.push_back(input.size());
  std::size_t pos = 0;
  for (const std::size_t cut : cuts) {
    while (pos < cut) {
      const std::span<char> space = stream.Space();
      const std::size_t size = std::min(space.size(), cut - pos);
      std::memcpy(space.data(), input.data() + pos, size);
      stream.Append(size);
      pos += size;
    }
  }
  return stream.FinishHex();
}

// Cuts that make pieces of `size` bytes each.
inline std::vector<std::size_t> EveryNth(std::size_t size, std::size_t length) {
  std::vector<std::size_t> cuts;
  for (std::size_t cut = size; cut < length; cut += size) cuts.push_back(cut);
  return cuts;
}

}  // namespace digest::testing
