// An incremental message digest of one algorithm, reusable across messages.
#pragma once

#include <cstddef>
#include <string>

#include "tools/hash_names.h"

typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace digest {

class Hasher {
 public:
  // Ready for the first message. The algorithm's implementation is fetched
  // once per process and shared by every Hasher of that algorithm.
  explicit Hasher(Algorithm algorithm);
  ~Hasher();
  Hasher(const Hasher&) = delete;
  Hasher& operator=(const Hasher&) = delete;

  // False when the digest could not be set up (out of memory, or the library
  // lacks the algorithm); every other call then fails too.
  bool ok() const { return ready_; }

  // Starts a new message, discarding any bytes fed so far.
  bool Reset();

  bool Update(const void* data, std::size_t size);

  // Ends the message and returns its digest as lower-case hex, two digits per
  // byte; empty on failure. Reset() before the next message.
  std::string FinishHex();

 private:
  Algorithm algorithm_;
  EVP_MD_CTX* context_;
  bool ready_ = false;
};

// Lower-case hex rendering of bytes, high half of each byte first.
std::string HexEncode(const unsigned char* bytes, std::size_t size);

}  // namespace digest
