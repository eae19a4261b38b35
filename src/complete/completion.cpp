#include "complete/completion.h"

#include <optional>
#include <span>
#include <string_view>

#include "complete/command.h"
#include "complete/cursor_word.h"
#include "complete/directory_entries.h"
#include "complete/shell.h"
#include "complete/word_value.h"
#include "digest/file_list.h"
#include "main/options.h"
#include "os/file_status.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

// `path` with each run of "/" made one.
std::string OneSlashEach(std::string_view path) {
  std::string result;
  for (const char c : path) {
    if (c != '/' || !result.ends_with('/')) result += c;
  }
  return result;
}

// The candidate for `word` whose whole literal is what stays before the
// candidates + `tail`, as `shell` writes it.
CompletionCandidate Offer(const Shell& shell, const CursorWord& word, std::string_view tail,
                          std::string display, bool directory) {
  std::string insert = shell.Insert(word.Layout(), word.CandidateText(tail), display);
  return {std::move(insert), std::move(display), directory};
}

// Paths for `word`: files and directories offered as patterns, or
// (`only_directories`) directories offered as they are.
CompletionAnswer CompletePaths(const CompletionRequest& request, const CursorWord& word,
                               bool only_directories) {
  CompletionAnswer answer;
  if (word.BeingTyped()) return {CompletionAnswer::kShell, "", {}};
  if (!word.Usable()) return answer;
  const std::optional<std::string> staying = word.NameBeforeCandidates();
  if (!staying) return answer;
  const Shell& shell = *request.shell;
  answer.action = CompletionAnswer::kCandidates;
  for (const std::string& reading : word.ReplacedReadings()) {
    const std::string path = *staying + reading;
    const std::size_t slash = path.rfind('/');
    std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    // A shell that matches whatever the case means the directory of
    // another case too: its real name is written.
    if (request.ignore_case && !IsDirectory(directory.empty() ? "." : directory)) {
      directory = DirectoryWhateverTheCase(directory, staying->size()).value_or(directory);
    }
    const std::string prefix = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::vector<Entry> entries =
        EntriesBeginningWith(directory, prefix, only_directories, request.ignore_case);
    if (entries.empty()) continue;
    // The part of the path after what stays, the same for every entry. An
    // expansion that ends inside the name being completed cannot stay.
    if (!directory.starts_with(*staying)) break;
    // Rewritten, the rest of the directory needs no more "/" than one each.
    const std::string lead = OneSlashEach(directory.substr(staying->size()));
    if (!only_directories) {
      if (auto matched = shell.OwnMatches(word.Layout(), directory, entries)) {
        answer.candidates = std::move(*matched);
        break;
      }
    }
    for (const Entry& entry : entries) {
      const std::string suffix = entry.directory ? "/" : "";
      const std::string tail = lead + entry.name + suffix;
      if (!only_directories && !ExactPatternFinds(*staying + tail)) continue;
      answer.candidates.push_back(Offer(shell, word, tail, entry.name + suffix, entry.directory));
    }
    break;
  }
  shell.Finish(word.Layout(), answer);
  return answer;
}

// Words of a fixed list (options, tool names) that begin with the word.
CompletionAnswer CompleteWords(const CompletionRequest& request,
                               const std::vector<std::string>& words) {
  CompletionAnswer answer;
  const CursorWord typed_word(request, request.word, request.shell->Replaced(request),
                              WordUse::kLiteral);
  const std::optional<std::string> staying = typed_word.NameBeforeCandidates();
  if (!typed_word.Usable() || !staying) return answer;
  const std::string typed = *staying + typed_word.ReplacedReadings().front();
  answer.action = CompletionAnswer::kCandidates;
  for (const std::string& word : words) {
    if (word.starts_with(typed) && word.starts_with(*staying)) {
      answer.candidates.push_back(
          Offer(*request.shell, typed_word, word.substr(staying->size()), word, false));
    }
  }
  return answer;
}

// The length of the redirection operator that `typed` begins with (<, >,
// >>, <>, >|, <&, >&, &>, &>>, <<<, each after a descriptor's number or
// not); 0 for none. A quoted or escaped one is no operator.
std::size_t RedirectionLength(std::string_view typed) {
  std::size_t at = 0;
  while (at < typed.size() && typed[at] >= '0' && typed[at] <= '9') ++at;
  if (at == 0 && typed.starts_with('&') && typed.size() > 1 && typed[1] == '>') at = 1;
  for (const std::string_view op : {"<<<", ">>", "<>", ">|", "<&", ">&", "<", ">"}) {
    if (typed.substr(at).starts_with(op)) return at + op.size();
  }
  return 0;
}

}  // namespace

CompletionAnswer Complete(const CompletionRequest& request) {
  return Complete(request, ResolveCommand(request));
}

CompletionAnswer Complete(const CompletionRequest& request, const Command& command) {
  if (!command.ours) return {CompletionAnswer::kElsewhere, "", {}};
  const Shell& shell = *request.shell;
  const std::size_t replaced = shell.Replaced(request);
  const auto paths = [&](bool only_directories) {
    const WordUse use = only_directories ? WordUse::kDirectory : WordUse::kPattern;
    return CompletePaths(request, CursorWord(request, request.word, replaced, use),
                         only_directories);
  };

  // A file the shell opens for a redirection (< x, 2>x) is no pattern the
  // program reads.
  const bool after_operator =
      !request.words.empty() && command.word < request.words.size() - 1 &&
      RedirectionLength(request.words.back()) == request.words.back().size();
  if (after_operator || RedirectionLength(request.word) > 0) {
    return {shell.ForRedirection(), "", {}};
  }
  // The words after the command as the program will receive them, read
  // with the program's own option scanner; the shell's redirections are
  // none of them.
  std::vector<std::string> arguments;
  for (std::size_t i = command.word + 1; i < request.words.size(); ++i) {
    const std::size_t redirection = RedirectionLength(request.words[i]);
    if (redirection > 0) {
      if (redirection == request.words[i].size()) ++i;  // its file is the next word
      continue;
    }
    arguments.push_back(WordValue(request, request.words[i]).value_or(request.words[i]));
  }
  const OptionScan scan = ScanOptions(std::span<const std::string>(arguments));
  switch (scan.state) {
    case OptionScan::kHelp:
    case OptionScan::kError: return {};  // the run ends at its options
    case OptionScan::kValueNext:
      if (!scan.awaiting->takes_directory) return {};
      return paths(true);
    case OptionScan::kEnded: break;
  }
  // The banner alone, or the links alone: the rest of the line is not read.
  if (scan.options.author || !scan.options.install.empty()) return {};
  const bool options_ended = scan.by_double_dash || scan.end < arguments.size();
  const std::span<const std::string> rest = std::span(arguments).subspan(scan.end);
  if (!options_ended) {
    if (const std::size_t prefix = DirectoryValueStart(request.word)) {
      // No shell expands a ~ after "=": its directory is written out.
      const std::string_view value = std::string_view(request.word).substr(prefix);
      CompletionAnswer answer = CompletePaths(
          request, CursorWord(request, value, std::min(replaced, value.size()), WordUse::kLiteral),
          true);
      // What the shell replaces of "-install=" goes before each candidate.
      const std::size_t in_option = replaced > value.size() ? replaced - value.size() : 0;
      shell.AfterOption(request.word.substr(prefix - in_option, in_option), request, answer);
      return answer;
    }
    if (MayBecomeOption(request.word)) return CompleteWords(request, OptionSpellings());
  }
  // Paths once the tool is chosen; a run without a tool prints nothing.
  if (ChooseTool(command.name,
                 rest.empty() ? std::nullopt : std::optional<std::string_view>(rest.front()))) {
    return paths(false);
  }
  if (!rest.empty()) return {};
  std::vector<std::string> tools;
  for (const Tool& tool : HashNames) tools.emplace_back(tool.name);
  return CompleteWords(request, tools);
}

}  // namespace digest
