#include "digest/hasher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <utility>

namespace digest {

void Hasher::FreeMd::operator()(EVP_MD* md) const { EVP_MD_free(md); }

void Hasher::FreeContext::operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }

Hasher::Hasher(std::unique_ptr<EVP_MD, FreeMd> md, std::unique_ptr<EVP_MD_CTX, FreeContext> context,
               std::size_t digest_length)
    : md_(std::move(md)), context_(std::move(context)), digest_length_(digest_length) {}

std::optional<Hasher> Hasher::Create(const Tool& tool) {
  // The program reads no configuration, and a short-lived process gains
  // nothing from freeing the library's tables at exit. Nor does it look up
  // algorithms by their legacy names, so the first fetch need not copy all of
  // them into the library's name map: that copy was three quarters of the
  // instructions of an empty run.
  OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG | OPENSSL_INIT_NO_ATEXIT |
                          OPENSSL_INIT_NO_ADD_ALL_CIPHERS | OPENSSL_INIT_NO_ADD_ALL_DIGESTS,
                      nullptr);
  std::unique_ptr<EVP_MD, FreeMd> md(EVP_MD_fetch(nullptr, tool.algorithm, nullptr));
  std::unique_ptr<EVP_MD_CTX, FreeContext> context(EVP_MD_CTX_new());
  if (!md || !context || EVP_DigestInit_ex2(context.get(), md.get(), nullptr) != 1) {
    return std::nullopt;
  }
  return Hasher(std::move(md), std::move(context), tool.digest_length);
}

std::optional<Hasher> Hasher::Clone() const {
  // The clone shares the fetched algorithm; fetching again would cost more
  // than digesting a small input.
  if (EVP_MD_up_ref(md_.get()) != 1) return std::nullopt;
  std::unique_ptr<EVP_MD, FreeMd> md(md_.get());
  std::unique_ptr<EVP_MD_CTX, FreeContext> context(EVP_MD_CTX_new());
  if (!context || EVP_MD_CTX_copy_ex(context.get(), context_.get()) != 1) return std::nullopt;
  return Hasher(std::move(md), std::move(context), digest_length_);
}

bool Hasher::Restart() { return EVP_DigestInit_ex2(context_.get(), md_.get(), nullptr) == 1; }

bool Hasher::Update(const void* data, std::size_t size) {
  return EVP_DigestUpdate(context_.get(), data, size) == 1;
}

std::optional<std::string> Hasher::FinishHex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // A length other than the table's would mean the library gave us another
  // algorithm than the tool's.
  if (EVP_DigestFinal_ex(context_.get(), digest, &length) != 1 || length != digest_length_) {
    return std::nullopt;
  }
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
