// What happens when memory runs out.
#pragma once

namespace digest {

// From now on, an allocation that cannot be satisfied ends the process at
// once with status 0 and no message, as every other failure after option
// parsing ends quietly. Output goes straight to file descriptors, so lines
// already printed stay; nothing is half-written.
void EndQuietlyWhenOutOfMemory();

// Ends the process as an allocation that fails does. For system calls and
// library functions that report ENOMEM: carrying on would print a list with
// lines missing from its middle, as if it were complete.
[[noreturn]] void EndOutOfMemory();

// EndOutOfMemory() when `error`, an errno value, is ENOMEM.
void EndIfOutOfMemory(int error);

}  // namespace digest
