// The digest line of one file.
#pragma once

#include <string_view>

#include "digest/hasher.h"

namespace digest {

// Digests the file at `path` in 8192-byte reads and prints "hex  path\n" in
// one write. Prints nothing when the path cannot be opened, leads to a
// directory, or a read fails part way (its digest would look right but be
// wrong). `hasher`, made from the chosen tool, is restarted first and
// may be reused for the next file.
void FileHash(Hasher& hasher, std::string_view path);

}  // namespace digest
