// The rules for a failed system call, applied in this folder alone.
#pragma once

#include <cerrno>

#include "os/out_of_memory.h"

namespace digest {

// Makes the call `call` stands for until it is not interrupted (EINTR); any
// other failure is the caller's, with errno set. `call` returns a negative
// value on failure. For calls whose failure loses nothing, such as hints.
// Never for close(): Linux frees the descriptor even when close() is
// interrupted, and a retry could close another file.
template <class Call>
auto RetryInterrupted(Call&& call) -> decltype(call()) {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// The same, but a failure for want of memory (ENOMEM) ends the run, as a
// failed allocation does: carrying on would print a list with lines missing
// from its middle. For every call whose result the run needs.
template <class Call>
auto RetryOrExitOutOfMemory(Call&& call) -> decltype(call()) {
  const auto result = RetryInterrupted(call);
  if (result < 0 && errno == ENOMEM) ExitOutOfMemory();
  return result;
}

}  // namespace digest
