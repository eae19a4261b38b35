// The digest line of one file.
#pragma once

#include <cstddef>
#include <string_view>

#include "digest/read_ahead.h"
#include "hash/hasher.h"

namespace digest {

// FileHash: digests the file at `path` and prints "hex  path\n" in one
// write. The file is opened at this call and read in 8192-byte blocks
// through `reader`, whose list holds it at `turn`. Prints
// nothing when the path cannot be opened, leads to a directory, or a read
// fails part way (its digest would look right but be wrong). `hasher`, made
// from the chosen tool, is restarted first and may be reused for the next
// file.
void FileHash(Hasher& hasher, std::string_view path, std::size_t turn, ReadAhead& reader);

}  // namespace digest
