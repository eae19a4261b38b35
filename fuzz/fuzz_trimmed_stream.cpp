// The streamed digest of standard input against the whole-buffer rule. The
// input describes a stream made mostly of white space, pieces of it and
// bytes that break it, and the sizes of the reads that deliver it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "digest/str_hash.h"
#include "digest/trimmed_stream.h"
#include "fuzz_check.h"
#include "platform/white_space.h"

using digest::TrimmedStream;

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

// Read sizes that meet the edges of the stream's buffers.
constexpr std::size_t kReadSizes[] = {1,
                                      2,
                                      3,
                                      4,
                                      5,
                                      7,
                                      4096,
                                      TrimmedStream::kHoldLimit - 1,
                                      TrimmedStream::kHoldLimit,
                                      TrimmedStream::kHoldLimit + 1,
                                      TrimmedStream::kReadSize};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Byte 0 picks the read sizes; then each byte is a token, or with its top
  // bit set a repeat of the next token long enough to pass the hold limit.
  const std::size_t first_read = kReadSizes[data[0] % std::size(kReadSizes)];
  const std::size_t next_reads = kReadSizes[(data[0] / 16) % std::size(kReadSizes)];
  std::string stream;
  // A few runs past the hold limit are enough, and tiny reads of long
  // streams only slow the search down.
  const std::size_t max_stream = next_reads < 4096 ? 16384 : 3 * TrimmedStream::kHoldLimit;
  for (std::size_t i = 1; i < size && stream.size() < max_stream; ++i) {
    if (data[i] & 0x80 && i + 1 < size) {
      const std::string_view token = kTokens[data[i + 1] % kTokenCount];
      const std::size_t times = (TrimmedStream::kHoldLimit / 2) * (1 + (data[i] & 3));
      for (std::size_t k = 0; k < times / token.size(); ++k) stream += token;
      ++i;
    } else {
      stream += kTokens[data[i] % kTokenCount];
    }
  }

  const digest::Tool& tool = digest::HashNames[0];
  std::optional<TrimmedStream> streamed = TrimmedStream::Create(tool);
  FUZZ_CHECK(streamed.has_value());
  for (std::size_t pos = 0, read = first_read; pos < stream.size(); read = next_reads) {
    const std::span<char> space = streamed->Space();
    const std::size_t piece = std::min({read, space.size(), stream.size() - pos});
    std::memcpy(space.data(), stream.data() + pos, piece);
    FUZZ_CHECK(streamed->Append(piece));
    pos += piece;
  }
  FUZZ_CHECK(streamed->FinishHex() == digest::StrHash(tool, digest::TrimWhiteSpace(stream)));
  return 0;
}
