#include "support/page_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace digest::testing {

bool EvictFromPageCache(const std::string& path) {
  // A read-ahead that an earlier run asked for may still be bringing pages
  // in: dropped again a few times, they stay out once it has ended.
  for (int attempt = 0; attempt < 10; ++attempt) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Dirty pages are not dropped: write them first.
    const bool dropped = fdatasync(fd) == 0 && posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    close(fd);
    if (!dropped) return false;
    if (ResidentPages(path) == 0) return true;
    usleep(2000);
  }
  return false;
}

std::size_t ResidentPages(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat status;
  std::size_t resident = 0;
  // An empty file has no pages, and mmap rejects a length of zero.
  if (fstat(fd, &status) == 0 && status.st_size > 0) {
    const auto size = static_cast<std::size_t>(status.st_size);
    // Mapping a file reads nothing of it; mincore tells what is there.
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (mapped != MAP_FAILED) {
      const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
      // Rounds up, as mincore writes one byte per page, the partial last one included: 10000 bytes
      // in 4096-byte pages need 3.
      std::vector<unsigned char> pages((size + page - 1) / page);
      if (mincore(mapped, size, pages.data()) == 0) {
        // Only the lowest bit tells whether the page is resident.
        for (const unsigned char p : pages) resident += p & 1;
      }
      munmap(mapped, size);
    }
  }
  close(fd);
  return resident;
}

}  // namespace digest::testing
