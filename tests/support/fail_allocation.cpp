// Loaded with LD_PRELOAD into the program under test: makes one chosen
// allocation fail, as when memory runs out at exactly that point.
//   DIGEST_FAIL_ALLOCATION=K   the K-th call (from 1) of malloc, calloc,
//                              realloc or an aligned allocation returns NULL
//   DIGEST_ALLOCATION_COUNT=F  at exit, the number of calls is written to F
// glibc lets a preloaded library replace these functions for the whole
// process, its own internal calls included; the originals stay reachable
// under their __libc_ names.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

unsigned long calls = 0;
unsigned long fail_at = 0;  // 0: fail none
bool configured = false;

// True when this call is the one to fail. getenv allocates nothing.
bool FailThisCall() {
  if (!configured) {
    configured = true;
    if (const char* value = getenv("DIGEST_FAIL_ALLOCATION")) fail_at = strtoul(value, nullptr, 10);
  }
  if (++calls != fail_at) return false;
  errno = ENOMEM;
  return true;
}

// The file is opened as the library is loaded, before the program runs:
// once it has confined itself, it may make no file.
struct ReportAtExit {
  ReportAtExit() {
    const char* file = getenv("DIGEST_ALLOCATION_COUNT");
    if (file != nullptr) fd = open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  }
  ~ReportAtExit() {
    if (fd < 0) return;
    char text[32];
    const int length = snprintf(text, sizeof text, "%lu\n", calls);
    if (write(fd, text, static_cast<size_t>(length)) < 0) {
      // The test reads the file and fails on a short count.
    }
    close(fd);
  }
  int fd = -1;
} report_at_exit;

}  // namespace

extern "C" {

void* malloc(size_t size) { return FailThisCall() ? nullptr : __libc_malloc(size); }

void* calloc(size_t count, size_t size) {
  return FailThisCall() ? nullptr : __libc_calloc(count, size);
}

void* realloc(void* pointer, size_t size) {
  return FailThisCall() ? nullptr : __libc_realloc(pointer, size);
}

void* memalign(size_t alignment, size_t size) {
  return FailThisCall() ? nullptr : __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void** result, size_t alignment, size_t size) {
  void* pointer = memalign(alignment, size);
  if (pointer == nullptr) return ENOMEM;
  *result = pointer;
  return 0;
}

}  // extern "C"
