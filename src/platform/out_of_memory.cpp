#include "platform/out_of_memory.h"

#include <unistd.h>

#include <new>

namespace digest {
namespace {

// A new-handler that does not return: operator new would otherwise throw
// std::bad_alloc, and an uncaught exception aborts with a core dump.
[[noreturn]] void EndRun() { ::_exit(0); }

}  // namespace

void EndQuietlyWhenOutOfMemory() { std::set_new_handler(EndRun); }

}  // namespace digest
