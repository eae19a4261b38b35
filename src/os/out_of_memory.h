// What happens when memory runs out.
#pragma once

namespace digest {

// From now on, an allocation that cannot be satisfied, or a system call that
// fails with ENOMEM where going on would lose a line, ends the process at
// once with `status` and no message: 0 once the options are parsed, as every
// other failure after that ends quietly; 2 while an option error is
// reported. Output goes straight to file descriptors, so lines already
// printed stay; nothing is half-written.
void SetOutOfMemoryExitStatus(int status);

// Ends the process with that status, as an allocation that fails does.
[[noreturn]] void ExitOutOfMemory();

}  // namespace digest
