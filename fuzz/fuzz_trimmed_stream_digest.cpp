// The streamed digest of standard input against the whole-buffer rule. The
// input describes a stream made mostly of white space, pieces of it and
// bytes that break it, and the sizes of the reads that deliver it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "digest/trimmed_stream_digest.h"
#include "fuzz_check.h"
#include "support/str_hash.h"
#include "support/streamed_digest.h"
#include "support/trim.h"

using digest::TrimmedStreamDigest;

namespace {

// White space of every encoded length, prefixes of it, and its neighbours:
// stray continuation bytes, invalid bytes, non-white characters.
constexpr std::string_view kTokens[] = {
    " ",
    "\t",
    "\n",
    "\r",
    "\v",
    "\f",
    "\xc2\xa0",
    "\xc2\x85",
    "\xe3\x80\x80",
    "\xe2\x80\xa8",
    "\xe2\x80\xaf",
    "\xe1\x9a\x80",
    "\xe2\x80\x8a",
    "\xc2",
    "\xe3",
    "\xe3\x80",
    "\xe2\x80",
    "\x80",
    "\xa0",
    "\x85",
    "\xff",
    "\xc0\xa0",
    "\xe2\x80\x8b",
    "\xf0\x9f\x98\x80",
    "a",
    {"\0", 1},
};
constexpr std::size_t kTokenCount = std::size(kTokens);

// Read sizes that meet the edges of UTF-8 units and of the stream's buffer.
constexpr std::size_t kReadSizes[] = {1, 2, 3, 4, 5, 7, 4096, TrimmedStreamDigest::kReadSize};

// Streams stay short, so that runs are many per second, and shorter still
// when read a few bytes at a time; a run of up to 1 KiB still spans many
// reads of the smaller sizes.
constexpr std::size_t kMaxStream = 4096;
constexpr std::size_t kMaxStreamInTinyReads = 1024;
constexpr std::size_t kRunUnit = 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Byte 0 picks the read sizes; then each byte is a token, or with its top
  // bit set a long run of the next token.
  const std::size_t first_read = kReadSizes[data[0] % std::size(kReadSizes)];
  const std::size_t next_reads = kReadSizes[(data[0] / 16) % std::size(kReadSizes)];
  const std::size_t max_stream = next_reads < 8 ? kMaxStreamInTinyReads : kMaxStream;
  std::string stream;
  for (std::size_t i = 1; i < size && stream.size() < max_stream; ++i) {
    if (data[i] & 0x80 && i + 1 < size) {
      const std::string_view token = kTokens[data[i + 1] % kTokenCount];
      const std::size_t times = kRunUnit * (1 + (data[i] & 3));
      for (std::size_t k = 0; k < times / token.size(); ++k) stream += token;
      ++i;
    } else {
      stream += kTokens[data[i] % kTokenCount];
    }
  }

  std::vector<std::size_t> cuts;
  for (std::size_t cut = first_read; cut < stream.size(); cut += next_reads) cuts.push_back(cut);
  const digest::Tool& tool = digest::HashNames[0];
  FUZZ_CHECK(digest::testing::DigestInPieces(tool, stream, cuts) ==
             digest::testing::StrHash(tool, digest::testing::TrimWhiteSpace(stream)));
  return 0;
}
