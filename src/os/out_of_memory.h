// What happens when memory runs out.
#pragma once

namespace digest {

// From now on, an allocation that cannot be satisfied, or a system call that
// fails with ENOMEM, ends the process at once with `status` and no message:
// 0 once the options are parsed, as every other failure after that ends
// quietly; 2 while an option error is reported. Output goes straight to file
// descriptors, so lines already printed stay; nothing is half-written.
void EndWhenOutOfMemory(int status);

// Ends the process as an allocation that fails does.
[[noreturn]] void EndOutOfMemory();

// EndOutOfMemory() when `error`, an errno value, is ENOMEM.
void EndIfOutOfMemory(int error);

}  // namespace digest
