// The one rule for a failed system call, applied in this folder alone.
#pragma once

#include <errno.h>

#include "os/out_of_memory.h"

namespace digest {

// Makes the call `call` stands for until it is not interrupted (EINTR), and
// ends the run when it fails for want of memory (ENOMEM), as a failed
// allocation does: carrying on would print a list with lines missing from its
// middle. Any other failure is the caller's, with errno set. `call` returns a
// negative value on failure. Never for close(): Linux frees the descriptor
// even when close() is interrupted, and a retry could close another file.
template <class Call>
auto RetryCall(Call&& call) -> decltype(call()) {
  for (;;) {
    const auto result = call();
    if (result >= 0) return result;
    if (errno == EINTR) continue;
    EndIfOutOfMemory(errno);
    return result;
  }
}

}  // namespace digest
