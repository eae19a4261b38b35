#include "os/out_of_memory.h"

#include <errno.h>
#include <unistd.h>

#include <new>

namespace digest {

// Also the new-handler: one that does not return. operator new would
// otherwise throw std::bad_alloc, and an uncaught exception aborts with a
// core dump.
void EndOutOfMemory() { ::_exit(0); }

void EndQuietlyWhenOutOfMemory() { std::set_new_handler(EndOutOfMemory); }

void EndIfOutOfMemory(int error) {
  if (error == ENOMEM) EndOutOfMemory();
}

}  // namespace digest
