#include "os/out_of_memory.h"

#include <unistd.h>

#include <new>

namespace digest {
namespace {

int exit_status = 0;

}  // namespace

// Also the new-handler: one that does not return. operator new would
// otherwise throw std::bad_alloc, and an uncaught exception aborts with a
// core dump.
void ExitOutOfMemory() { ::_exit(exit_status); }

void SetOutOfMemoryExitStatus(int status) {
  exit_status = status;
  std::set_new_handler(ExitOutOfMemory);
}

}  // namespace digest
