// What happens when memory runs out.
#pragma once

namespace digest {

// From now on, an allocation that cannot be satisfied ends the process at
// once with status 0 and no message, as every other failure after option
// parsing ends quietly. Output goes straight to file descriptors, so lines
// already printed stay; nothing is half-written.
void EndQuietlyWhenOutOfMemory();

}  // namespace digest
