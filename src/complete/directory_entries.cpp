/*
 * Lists what a completion may offer from one directory, and respells a typed directory path to
 * match names on disk. Both jobs read directories through ListDirectory and, where case is
 * ignored, fold it with the same ASCII-only comparison, so other bytes must match exactly. Neither
 * keeps state between calls.
 */
#include "complete/directory_entries.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "os/directory.h"
#include "os/file_status.h"

namespace digest {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameButForCase(std::string_view a, std::string_view b) {
  // The sizes are compared first, since std::equal takes its length from `a` and would otherwise
  // read past a shorter `b`.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

// Whether `text` begins with `prefix`, ASCII letters of either case alike
// where `ignore_case`.
bool StartsWith(std::string_view text, std::string_view prefix, bool ignore_case) {
  if (text.size() < prefix.size()) return false;
  if (!ignore_case) return text.starts_with(prefix);
  return SameButForCase(text.substr(0, prefix.size()), prefix);
}

// A name whose entries are listed: a directory, or a link to one.
bool ListsEntries(const std::string& path, EntryKind kind) {
  // Only an entry of unknown kind costs a look at the file itself.
  if (kind != EntryKind::kUnknown) return kind == EntryKind::kDirectory;
  return IsDirectory(path);
}

}  // namespace

std::vector<Entry> EntriesBeginningWith(const std::string& directory, const std::string& prefix,
                                        bool only_directories, bool ignore_case) {
  std::vector<Entry> entries;
  bool same_case = false;
  const std::string listed = directory.empty() ? "." : directory;
  ListDirectory(listed, [&](std::string_view name, EntryKind kind) {
    if (!StartsWith(name, prefix, ignore_case)) return;
    if (name.starts_with('.') && !prefix.starts_with('.')) return;
    const bool is_directory = ListsEntries(listed + "/" + std::string(name), kind);
    if (only_directories && !is_directory) return;
    entries.push_back({std::string(name), is_directory});
    // Set only after the filters above, so a file dropped by `only_directories` cannot hide
    // directories that differ in case. With prefix "do", "downloads" drops "Documents"; with "DO",
    // both stay.
    same_case = same_case || name.starts_with(prefix);
  });
  if (ignore_case && same_case) {
    std::erase_if(entries, [&](const Entry& entry) { return !entry.name.starts_with(prefix); });
  }
  // Whatever order the directory gives them in.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return entries;
}

std::optional<std::string> DirectoryWhateverTheCase(const std::string& directory,
                                                    std::size_t from) {
  std::string real = directory.substr(0, from);
  for (std::size_t start = from; start < directory.size();) {
    const std::size_t slash = directory.find('/', start);
    if (slash == std::string::npos) return std::nullopt;  // not ended by "/"
    const std::string level = directory.substr(start, slash - start);
    start = slash + 1;
    // A level that exists as written wins before any search for other spellings; empty levels are
    // copied, so doubled slashes survive.
    if (level.empty() || level == "." || level == ".." || IsDirectory(real + level)) {
      real += level + "/";
      continue;
    }
    std::optional<std::string> found;
    bool ambiguous = false;
    ListDirectory(real.empty() ? "." : real, [&](std::string_view name, EntryKind) {
      if (!SameButForCase(name, level)) return;
      // Every kind of entry counts here: for "DOCS", a file "docs" beside a directory "Docs" is
      // already ambiguous.
      ambiguous = ambiguous || found.has_value();
      found = std::string(name);
    });
    if (!found || ambiguous || !IsDirectory(real + *found)) return std::nullopt;
    // Later levels are looked up under the corrected name: "SRC/lib/" becomes "src/", then
    // "src/lib/".
    real += *found + "/";
  }
  return real;
}

}  // namespace digest
