#include "digest/file_list.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string_view>
#include <unordered_set>

#include "os/directory.h"
#include "os/file_status.h"
#include "text/path.h"
#include "text/pattern.h"

namespace digest {
namespace {

// Each "/" after the first meta character is one level of directory
// expansion; past this many the argument yields nothing.
constexpr std::size_t kMaxNesting = 10000;

// The result being built: sorted and free of duplicates at all times, so a
// path that is already in it is dropped at once instead of being held until
// a final sort. New paths wait in a batch that is sorted and merged in when
// it has grown as large as the list: the work stays O(n log n) overall, and
// an argument that repeats earlier ones costs no memory.
class PathList {
 public:
  void Add(std::string path) {
    if (!std::binary_search(sorted_.begin(), sorted_.end(), path))
      batch_.push_back(std::move(path));
  }

  // Called between arguments. One argument's matches are distinct, so a
  // batch can only hold duplicates of paths that came from other arguments.
  void EndArgument() {
    if (batch_.size() >= std::max(kMinBatch, sorted_.size())) Merge();
  }

  std::vector<std::string> Take() {
    Merge();
    return std::move(sorted_);
  }

 private:
  static constexpr std::size_t kMinBatch = 4096;

  void Merge() {
    if (batch_.empty()) return;
    // std::string compares as unsigned bytes, never by locale.
    std::sort(batch_.begin(), batch_.end());
    batch_.erase(std::unique(batch_.begin(), batch_.end()), batch_.end());
    if (sorted_.empty()) {
      sorted_.swap(batch_);
    } else {
      std::vector<std::string> merged;
      merged.reserve(sorted_.size() + batch_.size());
      std::merge(std::make_move_iterator(sorted_.begin()), std::make_move_iterator(sorted_.end()),
                 std::make_move_iterator(batch_.begin()), std::make_move_iterator(batch_.end()),
                 std::back_inserter(merged));
      sorted_.swap(merged);
    }
    batch_ = {};
  }

  std::vector<std::string> sorted_;
  std::vector<std::string> batch_;  // none of them in sorted_
};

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

// Calls `match` with every entry of `directory` that `pattern` matches, joined
// to the directory and cleaned. ListDirectory opens with O_DIRECTORY,
// following links: a path that leads to no directory, or that cannot be
// read, lists nothing.
void ListMatches(const std::string& directory, const LevelPattern& pattern,
                 const std::function<void(std::string)>& match) {
  ListDirectory(directory, [&](std::string_view name, EntryKind) {
    if (pattern.Matches(name)) match(CleanPath(directory + "/" + std::string(name)));
  });
}

// Adds the matches of one argument that holds a meta character. Works from
// the first level with a meta character downwards, one level at a time, so
// that deep patterns need neither recursion nor copies of the pattern.
void ExpandPattern(std::string_view pattern, PathList& list) {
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
  // The directories that the levels above the last one matched.
  std::vector<std::string> directories{std::string(base)};
  for (std::size_t i = 0; i + 1 < compiled.size() && !directories.empty(); ++i) {
    std::vector<std::string> matches;
    for (const std::string& directory : directories) {
      ListMatches(directory, compiled[i],
                  [&](std::string path) { matches.push_back(std::move(path)); });
    }
    directories = std::move(matches);
  }
  for (const std::string& directory : directories) {
    ListMatches(directory, compiled.back(), [&](std::string path) { list.Add(std::move(path)); });
  }
}

}  // namespace

bool ExactPatternFinds(std::string_view literal) {
  if (literal.ends_with('/')) literal.remove_suffix(1);
  bool expanded = false;
  for (const std::string_view level : SplitLevels(literal)) {
    if (expanded && (level.empty() || level == "." || level == "..")) return false;
    expanded = expanded || HasMeta(level);
  }
  return true;
}

std::vector<std::string> GetFileList(const std::vector<std::string>& arguments) {
  PathList list;
  // A pattern given again matches what it matched before: reading its
  // directories twice would change nothing but the time taken.
  std::unordered_set<std::string_view> patterns_seen;
  for (const std::string& argument : arguments) {
    if (!HasMeta(argument)) {
      if (StatusOf(argument, Follow::kNotFinalLink)) list.Add(argument);
    } else if (patterns_seen.insert(argument).second) {
      ExpandPattern(argument, list);
    }
    list.EndArgument();
  }
  return list.Take();
}

}  // namespace digest
