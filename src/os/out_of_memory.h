// What happens when memory runs out.
#pragma once

namespace digest {

// From now on, an allocation that cannot be satisfied, or a system call that
// fails with ENOMEM where going on would lose a line, ends the process at
// once with `status` and no message: 1 once the options are parsed (every
// other failure after that keeps status 0, but a run cut short must not
// pass for a whole one); 2 while an option error is reported. Output goes
// straight to file descriptors, so lines already printed stay; nothing is
// half-written.
void SetOutOfMemoryExitStatus(int status);

// Ends the process with that status, as an allocation that fails does.
[[noreturn]] void ExitOutOfMemory();

}  // namespace digest
