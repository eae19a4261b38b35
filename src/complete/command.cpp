#include "complete/command.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "complete/shell_word.h"
#include "complete/word_value.h"
#include "main/get_file_name.h"
#include "os/file_status.h"
#include "os/lookup.h"

namespace digest {
namespace {

struct WrapperRow {
  std::string_view name, values, rules;
};
constexpr WrapperRow kWrappers[] = {
#define DIGEST_WRAPPER(name, values, rules) {#name, values, rules},
#include "complete/wrappers.def"
#undef DIGEST_WRAPPER
};

// Where glibc's execvp looks a command up when PATH is unset, and where
// `command -p` looks it up.
constexpr std::string_view kDefaultPath = "/bin:/usr/bin";

// Whether `list`, its words separated by blanks or commas, holds `word`.
bool Lists(std::string_view list, std::string_view word) {
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t end = list.find_first_of(" ,", start);
    if (end == std::string_view::npos) end = list.size();
    if (list.substr(start, end - start) == word) return true;
    start = end + 1;
  }
  return false;
}

// The rule of `row` that names `option` ("clear", "chdir"...); "" for none.
std::string_view RuleOf(const WrapperRow& row, std::string_view option) {
  for (std::size_t start = 0; start < row.rules.size();) {
    std::size_t end = row.rules.find(' ', start);
    if (end == std::string_view::npos) end = row.rules.size();
    const std::string_view rule = row.rules.substr(start, end - start);
    const std::size_t equals = rule.find('=');
    if (equals != std::string_view::npos && Lists(rule.substr(equals + 1), option)) {
      return rule.substr(0, equals);
    }
    start = end + 1;
  }
  return "";
}

// Whether `option` (a letter, or a long one without dashes) of `row` takes
// the next word as its value.
bool TakesValue(const WrapperRow& row, std::string_view option) {
  const std::size_t blank = row.values.find(' ');
  const std::string_view letters = row.values.substr(0, blank);
  if (option.size() == 1) return letters.find(option[0]) != std::string_view::npos;
  return blank != std::string_view::npos && Lists(row.values.substr(blank + 1), option);
}

// Whether `word` is env's NAME=VALUE.
bool IsAssignment(std::string_view word) {
  const std::size_t equals = word.find('=');
  if (equals == 0 || equals == std::string_view::npos) return false;
  for (const char c : word.substr(0, equals)) {
    if (!IsNameChar(c)) return false;
  }
  return true;
}

// `path` as seen from `directory` (empty: the shell's own).
std::string Within(const std::string& directory, const std::string& path) {
  if (directory.empty() || path.starts_with('/')) return path;
  return directory + "/" + path;
}

// Where the command is looked up and run, as the wrappers before it leave it.
struct Lookup {
  std::optional<std::string> path;  // the search path; nullopt: PATH unset
  std::string directory;            // where it runs; empty: the shell's directory
  bool known = true;                // false: what runs cannot be told
  bool secure = false;              // looked up in a wrapper's own path
};

// Applies the rule `rule` of an option, whose value is `value`.
void Apply(std::string_view rule, const std::string& value, Lookup& lookup) {
  if (rule == "clear" || (rule == "unset" && value == "PATH")) lookup.path.reset();
  if (rule == "default") lookup.path = std::string(kDefaultPath);
  if (rule == "chdir") lookup.directory = Within(lookup.directory, value);
  if (rule == "unknown") lookup.known = false;
}

// Reads the options and words of the wrapper `row` from word `i` on; the
// index of the first word after them.
std::size_t PastWrapper(const CompletionRequest& request, const WrapperRow& row, std::size_t i,
                        Lookup& lookup) {
  const auto value_of = [&](std::size_t at) {
    return at < request.words.size() ? WordValue(request, request.words[at]).value_or("")
                                     : std::string();
  };
  for (; i < request.words.size(); ++i) {
    const std::string word = value_of(i);
    if (word == "--") return i + 1;
    if (word == "-" && !RuleOf(row, "-").empty()) {
      Apply(RuleOf(row, "-"), "", lookup);
    } else if (word.starts_with("--")) {
      const std::size_t equals = word.find('=');
      const std::string name = word.substr(2, equals == std::string::npos ? equals : equals - 2);
      std::string value;
      if (equals != std::string::npos) {
        value = word.substr(equals + 1);
      } else if (TakesValue(row, name)) {
        value = value_of(++i);
      }
      Apply(RuleOf(row, name), value, lookup);
    } else if (word.starts_with('-') && word.size() > 1) {
      for (std::size_t at = 1; at < word.size(); ++at) {
        const std::string letter(1, word[at]);
        if (TakesValue(row, letter)) {
          Apply(RuleOf(row, letter), at + 1 < word.size() ? word.substr(at + 1) : value_of(++i),
                lookup);
          break;
        }
        Apply(RuleOf(row, letter), "", lookup);
      }
    } else if (Lists(row.rules, "assign") && IsAssignment(word)) {
      const std::size_t equals = word.find('=');
      if (word.substr(0, equals) == "PATH") lookup.path = word.substr(equals + 1);
    } else {
      break;
    }
  }
  lookup.secure = lookup.secure || Lists(row.rules, "secure");
  return i;
}

// The index of the word that names the command, past the wrappers before
// it (the number of words where the command is still to be typed), and
// where it is looked up and run.
std::size_t CommandWord(const CompletionRequest& request, Lookup& lookup) {
  std::size_t i = 0;
  while (i < request.words.size()) {
    const std::string name = WordValue(request, request.words[i]).value_or("");
    const auto row = std::find_if(std::begin(kWrappers), std::end(kWrappers),
                                  [&](const WrapperRow& wrapper) { return wrapper.name == name; });
    if (row == std::end(kWrappers)) return i;
    i = PastWrapper(request, *row, i + 1, lookup);
  }
  return i;
}

// `search` with its relative directories (an empty one is the working
// directory) seen from `directory`.
std::string SearchFrom(const std::string& directory, std::string_view search) {
  if (directory.empty()) return std::string(search);
  std::string result;
  for (std::size_t start = 0; start <= search.size();) {
    std::size_t end = search.find(':', start);
    if (end == std::string_view::npos) end = search.size();
    const std::string entry(search.substr(start, end - start));
    if (!result.empty() || start > 0) result += ':';
    result += Within(directory, entry.empty() ? "." : entry);
    start = end + 1;
  }
  return result;
}

}  // namespace

Command ResolveCommand(const CompletionRequest& request) {
  Command command;
  Lookup lookup;
  if (request.variables.contains("PATH")) lookup.path = request.variables.at("PATH");
  command.word = CommandWord(request, lookup);
  command.directory = lookup.directory;
  if (command.word >= request.words.size() || !lookup.known) return command;
  const std::optional<std::string> name = WordValue(request, request.words[command.word]);
  if (!name || name->empty()) return command;
  const bool by_path = name->find('/') != std::string::npos;
  // sudo looks a bare name up in its own secure_path, which a user cannot read.
  if (lookup.secure && !by_path) return command;
  const std::string search =
      SearchFrom(lookup.directory, lookup.path.value_or(std::string(kDefaultPath)));
  const std::optional<std::string> file =
      by_path ? std::optional(Within(lookup.directory, *name)) : FindCommand(*name, search);
  if (!file) return command;
  const std::optional<FileStatus> status = StatusOf(*file, Follow::kFinalLink);
  const std::optional<std::string> on_path = FindCommand("digest", search);
  command.ours = SameFile(status, StatusOf(request.program, Follow::kFinalLink)) ||
                 (on_path && SameFile(status, StatusOf(*on_path, Follow::kFinalLink)));
  const std::string resolved = ResolvedPath(*file).value_or(*file);
  command.name = GetFileName(resolved);
  return command;
}

}  // namespace digest
