// The entries of a directory that a completion may offer.
#pragma once

#include <string>
#include <vector>

namespace digest {

struct Entry {
  std::string name;
  bool directory;  // a directory, or a link to one
};

// The entries of `directory` (a literal path, "" for the working
// directory) whose names begin with `prefix`, in byte order: hidden ones
// only where the prefix begins with a dot, as shells list them;
// directories only where `only_directories`. Where the case may differ
// (`ignore_case`), those of the same case still come alone if there are
// any: a shell inserts what the candidates share, and names that differ in
// case would take back what was typed.
std::vector<Entry> EntriesBeginningWith(const std::string& directory, const std::string& prefix,
                                        bool only_directories, bool ignore_case);

}  // namespace digest
