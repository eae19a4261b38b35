// The digest of standard input, trimmed of white space at both ends.
#pragma once

#include "tools/hash_names.h"

namespace digest {

// Reads standard input to its end, trims Unicode white space from both ends
// and prints the digest of the rest on one line of standard output. When a
// read fails, nothing is printed: a digest of part of the input would look
// like the right one.
void StdinHash(const Tool& tool);

}  // namespace digest
