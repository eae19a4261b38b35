// An incremental message digest of one algorithm, reusable across messages.
#pragma once

#include <openssl/md5.h>
#include <openssl/sha.h>

#include <cstddef>
#include <string>
#include <variant>

#include "hash/algorithm.h"
#include "hash/sha3.h"

namespace digest {

// Plain data: a copy continues from the same state, as if it had been fed
// the same bytes. Nothing here can fail, and only FinishHex's string
// allocates.
class Hasher {
 public:
  // Starts the first message. `digest_length` in bytes: the algorithm's own
  // for all but SHA-3, whose member it chooses (28, 32, 48 or 64).
  Hasher(Algorithm algorithm, std::size_t digest_length);

  // Starts a new message, discarding any bytes fed so far.
  void Restart();

  void Update(const void* data, std::size_t size);

  // Ends the message and returns its digest in lower-case hex, two digits
  // per byte. Restart() before the next message.
  std::string FinishHex();

 private:
  // libcrypto's own context structures for MD5, SHA-1 and SHA-2 (SHA-384
  // shares SHA-512's); our Keccak for SHA-3.
  using State = std::variant<MD5_CTX, SHA_CTX, SHA256_CTX, SHA512_CTX, Sha3>;

  static State Start(Algorithm algorithm, std::size_t digest_length);

  Algorithm algorithm_;
  std::size_t digest_length_;
  State state_;
};

}  // namespace digest
