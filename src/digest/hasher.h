// An incremental message digest of one tool's algorithm, reusable across
// messages.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "tools/hash_names.h"

typedef struct evp_md_st EVP_MD;
typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace digest {

class Hasher {
 public:
  // Fetches the tool's algorithm from libcrypto and starts the first
  // message. nullopt when the library cannot supply it (out of memory, or an
  // algorithm it lacks).
  static std::optional<Hasher> Create(const Tool& tool);

  // A second digest of the same algorithm that continues from this one's
  // state, as if it had been fed the same bytes. nullopt when out of memory.
  std::optional<Hasher> Clone() const;

  // Starts a new message, discarding any bytes fed so far.
  bool Restart();

  bool Update(const void* data, std::size_t size);

  // Ends the message and returns its digest in lower-case hex, two digits
  // per byte. Restart() before the next message.
  std::optional<std::string> FinishHex();

 private:
  struct FreeMd {
    void operator()(EVP_MD* md) const;
  };
  struct FreeContext {
    void operator()(EVP_MD_CTX* context) const;
  };

  Hasher(std::unique_ptr<EVP_MD, FreeMd> md, std::unique_ptr<EVP_MD_CTX, FreeContext> context,
         std::size_t digest_length);

  std::unique_ptr<EVP_MD, FreeMd> md_;
  std::unique_ptr<EVP_MD_CTX, FreeContext> context_;
  std::size_t digest_length_;
};

// Lower-case hex rendering of bytes, high half of each byte first.
std::string HexEncode(const unsigned char* bytes, std::size_t size);

}  // namespace digest
