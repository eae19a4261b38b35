// The device's own time for a set of files, the yardstick of the cold
// benchmarks: each file read whole, by THREADS threads at once so that many
// requests are in flight, through the page cache or, with --direct, around
// it (O_DIRECT, in reads of 4 MiB).
//   device_read [--direct] THREADS FILE...
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kBlock = std::size_t{4} << 20;

// Reads the file whole; false when it cannot be.
bool ReadWhole(const char* path, int flags, char* buffer) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) return false;
  ssize_t got;
  while ((got = read(fd, buffer, kBlock)) > 0) {
  }
  close(fd);
  return got == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool direct = argc > 1 && std::string(argv[1]) == "--direct";
  argv += direct;
  argc -= direct;
  if (argc < 3) {
    std::fprintf(stderr, "usage: device_read [--direct] THREADS FILE...\n");
    return 2;
  }
  const int flags = direct ? O_DIRECT : 0;
  const int threads = std::atoi(argv[1]);
  std::atomic<int> next{2};
  std::atomic<bool> failed{false};
  std::vector<std::thread> readers;
  for (int t = 0; t < threads; ++t) {
    readers.emplace_back([&] {
      // O_DIRECT wants the buffer aligned to the device's block.
      void* memory = nullptr;
      if (posix_memalign(&memory, 4096, kBlock) != 0) {
        failed = true;
        return;
      }
      const std::unique_ptr<char, decltype(&std::free)> buffer(static_cast<char*>(memory),
                                                               &std::free);
      for (int i; (i = next++) < argc;) {
        if (!ReadWhole(argv[i], flags, buffer.get())) failed = true;
      }
    });
  }
  for (std::thread& reader : readers) reader.join();
  if (failed) std::fprintf(stderr, "device_read: some file could not be read\n");
  return failed ? 1 : 0;
}
