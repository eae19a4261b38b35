// libcrypto's low-level digest functions run the same assembly as its EVP
// interface without the provider start-up that EVP costs every run. OpenSSL
// 3 marks them deprecated (not removed); this file alone calls them.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "hash/hasher.h"

#include "text/hex.h"

namespace digest {
namespace {

template <class... Functions>
struct Overloaded : Functions... {
  using Functions::operator()...;
};
// Clang before 17 deduces no aggregate's template arguments by itself.
template <class... Functions>
Overloaded(Functions...) -> Overloaded<Functions...>;

}  // namespace

Hasher::Hasher(Algorithm algorithm, std::size_t digest_length)
    : algorithm_(algorithm),
      digest_length_(digest_length),
      state_(Start(algorithm, digest_length)) {}

Hasher::State Hasher::Start(Algorithm algorithm, std::size_t digest_length) {
  // The Init functions only set initial values; they cannot fail.
  switch (algorithm) {
    case Algorithm::kMd5: {
      MD5_CTX context;
      MD5_Init(&context);
      return context;
    }
    case Algorithm::kSha1: {
      SHA_CTX context;
      SHA1_Init(&context);
      return context;
    }
    case Algorithm::kSha256: {
      SHA256_CTX context;
      SHA256_Init(&context);
      return context;
    }
    case Algorithm::kSha384: {
      SHA512_CTX context;
      SHA384_Init(&context);
      return context;
    }
    case Algorithm::kSha512: {
      SHA512_CTX context;
      SHA512_Init(&context);
      return context;
    }
    case Algorithm::kSha3: break;
  }
  return Sha3(digest_length);
}

void Hasher::Restart() { state_ = Start(algorithm_, digest_length_); }

void Hasher::Update(const void* data, std::size_t size) {
  std::visit(Overloaded{
                 [&](MD5_CTX& context) { MD5_Update(&context, data, size); },
                 [&](SHA_CTX& context) { SHA1_Update(&context, data, size); },
                 [&](SHA256_CTX& context) { SHA256_Update(&context, data, size); },
                 // SHA-384 is SHA-512 with other initial values and a shorter output.
                 [&](SHA512_CTX& context) { SHA512_Update(&context, data, size); },
                 [&](Sha3& context) { context.Update(data, size); },
             },
             state_);
}

std::string Hasher::FinishHex() {
  unsigned char digest[Sha3::kMaxDigestLength];
  static_assert(Sha3::kMaxDigestLength >= SHA512_DIGEST_LENGTH);
  std::visit(Overloaded{
                 [&](MD5_CTX& context) { MD5_Final(digest, &context); },
                 [&](SHA_CTX& context) { SHA1_Final(digest, &context); },
                 [&](SHA256_CTX& context) { SHA256_Final(digest, &context); },
                 // Writes the length that SHA384_Init or SHA512_Init set.
                 [&](SHA512_CTX& context) { SHA512_Final(digest, &context); },
                 [&](Sha3& context) { context.Finish(digest); },
             },
             state_);
  return HexEncode(digest, digest_length_);
}

}  // namespace digest
