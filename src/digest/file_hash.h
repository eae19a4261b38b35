// The digest line of one file.
#pragma once

#include "digest/read_ahead.h"
#include "hash/hasher.h"

namespace digest {

// FileHash: digests the file that has its turn in `reader` (opened by
// ReadAhead::Next) and prints "hex  path\n" in one write, the path as the
// list has it; the file is read in 8192-byte blocks. Prints nothing when
// the path could not be opened, leads to a directory, or a read fails part
// way (its digest would look right but be wrong). `hasher`, made from the
// chosen tool, is restarted first and may be reused for the next file.
void FileHash(Hasher& hasher, ReadAhead& reader);

}  // namespace digest
