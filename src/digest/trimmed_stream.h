// The digest of a byte stream less the white space at both of its ends,
// computed while the stream arrives, in memory that does not grow with it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "digest/hasher.h"
#include "tools/hash_names.h"

namespace digest {

// Gives, for any stream and any split of it into pieces, the digest of
// TrimWhiteSpace(whole stream). Only the ends of each piece are decoded: the
// leading white space until something else comes, and the white space at
// the back of the piece (whose units are those of a forward reading, since
// the piece starts at a unit boundary and any character cut at its end waits
// for the next piece). Every other byte goes to the digest at once, so only
// the current run of white space is held back, and past kHoldLimit bytes even
// that goes on into the digest while a copy of the digest's state from
// before the run waits for the end.
class TrimmedStream {
 public:
  static constexpr std::size_t kReadSize = std::size_t{1} << 17;
  static constexpr std::size_t kHoldLimit = std::size_t{1} << 16;

  // nullopt when the digest cannot be set up.
  static std::optional<TrimmedStream> Create(const Tool& tool);

  // Where the next piece is to be read: kReadSize bytes of room.
  std::span<char> Space();

  // Takes the first `size` bytes of Space() as the next piece of the
  // stream. False when the digest failed; the stream is then of no use.
  bool Append(std::size_t size);

  // The hex digest of the whole stream, trimmed. Ends the stream.
  std::optional<std::string> FinishHex();

 private:
  // Room before the read area for the up to three bytes of a character that
  // a read boundary cut; 64 keeps the read area aligned.
  static constexpr std::size_t kCarryRoom = 64;

  explicit TrimmedStream(Hasher hasher);

  bool Take(std::string_view text, bool at_end);
  bool Hold(std::string_view white);
  bool EndRun();

  Hasher hasher_;
  std::optional<Hasher> before_run_;  // set while the run is fed on
  std::unique_ptr<char[]> buffer_;    // carry room, then the read area
  std::size_t carry_ = 0;             // bytes cut at the last read boundary
  std::unique_ptr<char[]> held_;      // the white space held back
  std::size_t held_size_ = 0;
  bool leading_ = true;   // no unit other than white space seen yet
  bool run_fed_ = false;  // the current white run is already in hasher_
};

}  // namespace digest
