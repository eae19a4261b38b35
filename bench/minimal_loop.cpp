// Digests one file with the least possible code: fetch, read 8192 bytes at a
// time, update, print. Usage: minimal_loop OPENSSL-DIGEST-NAME FILE
#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG | OPENSSL_INIT_NO_ATEXIT |
                          OPENSSL_INIT_NO_ADD_ALL_CIPHERS | OPENSSL_INIT_NO_ADD_ALL_DIGESTS,
                      nullptr);
  EVP_MD* md = EVP_MD_fetch(nullptr, argv[1], nullptr);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  const int fd = open(argv[2], O_RDONLY | O_CLOEXEC);
  if (md == nullptr || ctx == nullptr || fd < 0 || !EVP_DigestInit_ex2(ctx, md, nullptr)) return 1;
  static unsigned char buffer[8192];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) EVP_DigestUpdate(ctx, buffer, got);
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(ctx, out, &length);
  for (unsigned int i = 0; i < length; ++i) printf("%02x", out[i]);
  printf("  %s\n", argv[2]);
  return 0;
}
