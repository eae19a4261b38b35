#include "platform/input_buffer.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/raw_io.h"

namespace digest {
namespace {

constexpr std::size_t kInitialCapacity = std::size_t{1} << 20;

std::size_t RoundUpToPage(std::size_t size) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return (size + page - 1) / page * page;
}

}  // namespace

InputBuffer::~InputBuffer() {
  if (data_ != nullptr) ::munmap(data_, capacity_);
}

bool InputBuffer::Reserve(std::size_t capacity) {
  capacity = RoundUpToPage(capacity);
  if (capacity <= capacity_) return true;
  void* memory = data_ == nullptr ? ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                  : ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
  if (memory == MAP_FAILED) return false;
  // Huge pages cut the page faults of filling the buffer 512-fold; on a
  // virtual machine each fault can cost more than digesting its 4 KiB.
  ::madvise(memory, capacity, MADV_HUGEPAGE);
  data_ = static_cast<char*>(memory);
  capacity_ = capacity;
  return true;
}

bool InputBuffer::ReadToEnd(int fd) {
  // A regular file announces its size: room for all of it and one more byte,
  // so the read that sees the end needs no growth.
  std::size_t wanted = size_ + kInitialCapacity;
  struct stat status;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    if (position >= 0 && status.st_size > position) {
      wanted = size_ + static_cast<std::size_t>(status.st_size - position) + 1;
    }
  }
  if (!Reserve(wanted)) return false;
  for (;;) {
    if (size_ == capacity_ && !Reserve(capacity_ * 2)) return false;
    const std::optional<std::size_t> got = ReadSome(fd, data_ + size_, capacity_ - size_);
    if (!got) return false;
    if (*got == 0) return true;
    size_ += *got;
  }
}

}  // namespace digest
