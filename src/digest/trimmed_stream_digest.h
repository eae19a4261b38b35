// The digest of a byte stream less the white space at both of its ends,
// computed while the stream arrives, in memory that does not grow with it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hash/hasher.h"
#include "tools/hash_names.h"

namespace digest {

// Gives, for any stream and any split of it into pieces, the digest of the
// whole stream trimmed of white space. Every byte past the leading white
// space goes to the digest at once. Only the white run at the end of what has
// been read so far could still be dropped, so while a piece ends inside such
// a run, a copy of the digest's state from before the run is kept: something
// other than white space drops it, the end of the stream finishes it instead.
// Only the ends of a piece are decoded, with their units those of a forward
// reading: the piece starts at a unit boundary, and a character cut at its
// end waits for the next piece.
class TrimmedStreamDigest {
 public:
  static constexpr std::size_t kReadSize = std::size_t{1} << 17;

 private:
  // Room before the read area for the up to three bytes of a character that
  // a read boundary cut; 64 keeps the read area aligned.
  static constexpr std::size_t kCarryRoom = 64;

 public:
  // What the stream reads into: the carry room, then the read area.
  static constexpr std::size_t kStorageSize = kCarryRoom + kReadSize;

  // `storage` is the caller's, and the stream's until it ends.
  TrimmedStreamDigest(const Tool& tool, std::span<char, kStorageSize> storage);

  // Where the next piece is to be read: kReadSize bytes of room.
  std::span<char> Space();

  // Takes the first `size` bytes of Space() as the next piece of the stream.
  void Append(std::size_t size);

  // The hex digest of the whole stream, trimmed. Ends the stream.
  std::string FinishHex();

 private:
  void Take(std::string_view text, bool at_end);

  Hasher hasher_;
  std::optional<Hasher> before_run_;  // set while the stream so far ends in white space
  char* buffer_;                      // carry room, then the read area
  std::size_t carry_ = 0;             // bytes cut at the last read boundary
  bool leading_ = true;               // no unit other than white space seen yet
};

}  // namespace digest
