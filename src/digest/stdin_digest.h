// The digest of standard input, trimmed of white space at both ends.
#pragma once

#include "tools/hash_names.h"

namespace digest {

// Reads standard input to its end and prints on one line of standard output
// the digest of what it read less the Unicode white space at both ends. The
// input is digested as it arrives, so its size is not bounded by memory.
// When a read fails, nothing is printed: a digest of part of the input would
// look like the right one.
void PrintStdinDigest(const Tool& tool);

}  // namespace digest
