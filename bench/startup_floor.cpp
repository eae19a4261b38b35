// The least a program can do for an empty run of a digest tool: read
// standard input to its end and write one line. Linked as the digest
// executable is (libstdc++ and libgcc static, full RELRO), and built five
// ways, as it is and with more of what the digest executable holds, so that
// the benchmark shows what each costs a run that has no work to do:
//   startup_floor            nothing more: the floor
//   startup_floor_libcrypto  libcrypto's SHA-256, with the CPU probe that
//                            libcrypto runs at start
//   startup_floor_malloc     one allocation: the C library's allocator
//                            starts
//   startup_floor_libstdcxx  a std::string: libstdc++'s exception runtime,
//                            whose emergency pool is allocated at start
//   startup_floor_all        all of these, and the system calls that the
//                            program's contract makes a run do: the check
//                            of the three standard streams, the executable's
//                            path read from /proc/self/exe, the read-ahead
//                            hints, and a line written with writev
#include <unistd.h>

#if defined(FLOOR_ALL)
#define FLOOR_LIBCRYPTO
#define FLOOR_MALLOC
#define FLOOR_LIBSTDCXX
#include <fcntl.h>
#include <sys/uio.h>
#endif

#if defined(FLOOR_LIBCRYPTO)
// The low-level functions, as the program calls them (digest/hasher.cpp).
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>
#endif
#if defined(FLOOR_MALLOC)
#include <cstdlib>
#endif
#if defined(FLOOR_LIBSTDCXX)
#include <string>
#endif

int main(int argc, char** argv) {
#if defined(FLOOR_ALL)
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) < 0) return 1;
  }
  char path[4096];
  if (readlink("/proc/self/exe", path, sizeof path) <= 0) return 1;
  posix_fadvise(0, 0, 0, POSIX_FADV_SEQUENTIAL);
  fcntl(0, F_SETPIPE_SZ, 1 << 20);
#endif
  static char buffer[8192];
  ssize_t got;
#if defined(FLOOR_LIBCRYPTO)
  SHA256_CTX context;
  SHA256_Init(&context);
  while ((got = read(0, buffer, sizeof buffer)) > 0) SHA256_Update(&context, buffer, got);
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256_Final(digest, &context);
#else
  while ((got = read(0, buffer, sizeof buffer)) > 0) {
  }
#endif
#if defined(FLOOR_MALLOC)
  void* memory = std::malloc(static_cast<unsigned>(argc) * 64);
  if (memory == nullptr) return 1;
  std::free(memory);
#endif
#if defined(FLOOR_LIBSTDCXX)
  const std::string name(argv[0]);
  if (name.empty()) return 1;
#endif
  (void)argc;
  (void)argv;
  static const char kLine[] = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\n";
#if defined(FLOOR_ALL)
  iovec line{const_cast<char*>(kLine), sizeof kLine - 1};
  return writev(1, &line, 1) == sizeof kLine - 1 ? 0 : 1;
#else
  return write(1, kLine, sizeof kLine - 1) == sizeof kLine - 1 ? 0 : 1;
#endif
}
