#include "complete/directory_entries.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "os/directory.h"
#include "os/file_status.h"

namespace digest {
namespace {

// Whether `text` begins with `prefix`, ASCII letters of either case alike
// where `ignore_case`.
bool StartsWith(std::string_view text, std::string_view prefix, bool ignore_case) {
  if (text.size() < prefix.size()) return false;
  if (!ignore_case) return text.starts_with(prefix);
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

// A name whose entries are listed: a directory, or a link to one.
bool ListsEntries(const std::string& path, EntryKind kind) {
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

}  // namespace digest
