// A contiguous in-memory copy of a whole input stream.
#pragma once

#include <cstddef>
#include <string_view>

namespace digest {

// Grows by remapping anonymous memory, so the bytes already read are never
// copied and capacity not yet written costs no resident memory: holding an
// input of N bytes takes about N bytes, whatever the growth steps.
class InputBuffer {
 public:
  InputBuffer() = default;
  ~InputBuffer();
  InputBuffer(const InputBuffer&) = delete;
  InputBuffer& operator=(const InputBuffer&) = delete;

  // Appends everything from `fd` up to its end. Returns false when a read
  // failed or memory ran out; the bytes read before that stay in the buffer.
  bool ReadToEnd(int fd);

  std::string_view view() const { return {data_, size_}; }

 private:
  bool Reserve(std::size_t capacity);

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace digest
