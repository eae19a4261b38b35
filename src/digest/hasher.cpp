#include "digest/hasher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>

namespace digest {
namespace {

const char* OpenSslName(Algorithm algorithm) {
  switch (algorithm) {
    case Algorithm::kMd5: return "MD5";
    case Algorithm::kSha1: return "SHA1";
    case Algorithm::kSha256: return "SHA2-256";
    case Algorithm::kSha384: return "SHA2-384";
    case Algorithm::kSha512: return "SHA2-512";
    case Algorithm::kSha3_224: return "SHA3-224";
    case Algorithm::kSha3_256: return "SHA3-256";
    case Algorithm::kSha3_384: return "SHA3-384";
    case Algorithm::kSha3_512: return "SHA3-512";
  }
  return "";
}

// Fetched on first use and kept for the life of the process: a fetch costs
// far more than a digest of a small file.
const EVP_MD* FetchedDigest(Algorithm algorithm) {
  static std::array<EVP_MD*, HashNames.size()> fetched{};
  EVP_MD*& md = fetched[static_cast<std::size_t>(algorithm)];
  if (md == nullptr) {
    // The program reads no configuration, and a short-lived process gains
    // nothing from freeing the library's tables at exit: both only cost
    // start-up time.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG | OPENSSL_INIT_NO_ATEXIT, nullptr);
    md = EVP_MD_fetch(nullptr, OpenSslName(algorithm), nullptr);
  }
  return md;
}

}  // namespace

Hasher::Hasher(Algorithm algorithm) : algorithm_(algorithm), context_(EVP_MD_CTX_new()) { Reset(); }

Hasher::~Hasher() { EVP_MD_CTX_free(context_); }

bool Hasher::Reset() {
  const EVP_MD* md = FetchedDigest(algorithm_);
  ready_ = context_ != nullptr && md != nullptr && EVP_DigestInit_ex2(context_, md, nullptr) == 1;
  return ready_;
}

bool Hasher::Update(const void* data, std::size_t size) {
  return ready_ && EVP_DigestUpdate(context_, data, size) == 1;
}

std::string Hasher::FinishHex() {
  if (!ready_) return {};
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  ready_ = false;
  if (EVP_DigestFinal_ex(context_, digest, &length) != 1) return {};
  return HexEncode(digest, length);
}

std::string HexEncode(const unsigned char* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(size * 2, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 0xF];
  }
  return out;
}

}  // namespace digest
