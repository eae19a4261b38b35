#include "digest/file_list.h"

#include <sys/stat.h>

#include <algorithm>
#include <string_view>

#include "platform/directory.h"
#include "platform/path.h"
#include "platform/pattern.h"

namespace digest {
namespace {

// Each "/" after the first meta character is one level of directory
// expansion; past this many the argument yields nothing.
constexpr std::size_t kMaxNesting = 10000;

bool Exists(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0;
}

// Appends to `out` every entry of `directory` that `pattern` matches, joined
// to the directory and cleaned.
void ListMatches(const std::string& directory, const LevelPattern& pattern,
                 std::vector<std::string>& out) {
  // ListDirectory opens with O_DIRECTORY, following links: a path that leads
  // to no directory, or that cannot be read, lists nothing.
  std::vector<std::string> names;
  if (!ListDirectory(directory, names)) return;
  for (const std::string& name : names) {
    if (pattern.Matches(name)) out.push_back(CleanPath(directory + "/" + name));
  }
}

std::vector<std::string_view> SplitLevels(std::string_view pattern) {
  std::vector<std::string_view> levels;
  for (std::size_t start = 0;;) {
    const std::size_t slash = pattern.find('/', start);
    if (slash == std::string_view::npos) {
      levels.push_back(pattern.substr(start));
      return levels;
    }
    levels.push_back(pattern.substr(start, slash - start));
    start = slash + 1;
  }
}

// The matches of one argument that holds a meta character. Works from the
// first level with a meta character downwards, one level at a time, so that
// deep patterns need neither recursion nor copies of the pattern.
void ExpandPattern(std::string_view pattern, std::vector<std::string>& out) {
  const std::vector<std::string_view> levels = SplitLevels(pattern);
  std::vector<LevelPattern> compiled;
  std::size_t first_meta = levels.size();
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (first_meta == levels.size() && HasMeta(levels[i])) first_meta = i;
    if (first_meta == levels.size()) continue;
    std::optional<LevelPattern> level = LevelPattern::Compile(levels[i]);
    if (!level) return;  // one malformed level spoils the argument
    compiled.push_back(std::move(*level));
  }
  if (levels.size() - 1 - first_meta >= kMaxNesting) return;

  // The literal directory above the first pattern level, as written.
  std::string_view base = ".";
  if (first_meta > 0) {
    const std::size_t prefix_length =
        static_cast<std::size_t>(levels[first_meta].data() - pattern.data() - 1);
    base = prefix_length == 0 ? "/" : pattern.substr(0, prefix_length);
  }
  std::vector<std::string> directories{std::string(base)};
  for (std::size_t i = 0; i < compiled.size(); ++i) {
    std::vector<std::string> matches;
    for (const std::string& directory : directories) {
      ListMatches(directory, compiled[i], matches);
    }
    if (matches.empty()) return;
    directories = std::move(matches);
  }
  std::move(directories.begin(), directories.end(), std::back_inserter(out));
}

}  // namespace

std::vector<std::string> GetFileList(const std::vector<std::string>& arguments) {
  std::vector<std::string> paths;
  for (const std::string& argument : arguments) {
    if (!HasMeta(argument)) {
      if (Exists(argument)) paths.push_back(argument);
    } else {
      ExpandPattern(argument, paths);
    }
  }
  // std::string compares as unsigned bytes, never by locale.
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  return paths;
}

}  // namespace digest
