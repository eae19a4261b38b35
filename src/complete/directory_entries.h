// The entries of a directory that a completion may offer.
#pragma once

#include <cstddef>
#include <optional>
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

// `directory` (ending in "/", "" for the working directory) with each of
// its levels from byte `from` on that does not exist as written replaced
// by the one name of its parent that is the same but for the case of ASCII
// letters: the directory a shell that matches names whatever their case
// means. nullopt where a level has no such name, or more than one.
std::optional<std::string> DirectoryWhateverTheCase(const std::string& directory, std::size_t from);

}  // namespace digest
