#include "complete/command.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "complete/shell_word.h"
#include "complete/word_value.h"
#include "os/file_status.h"
#include "os/lookup.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

// The options of a wrapper that take the next word as their value.
bool TakesValue(std::string_view wrapper, std::string_view option) {
  if (wrapper == "env") return option == "-u" || option == "-C" || option == "-S";
  if (wrapper == "nice") return option == "-n";
  if (wrapper == "exec") return option == "-a";
  if (wrapper == "sudo") {
    return option.size() == 2 &&
           std::string_view("CDghprtTuU").find(option[1]) != std::string_view::npos;
  }
  return false;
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

// The index of the word that names the command, past the wrappers before
// it; the number of words where the command is still to be typed.
std::size_t CommandWord(const CompletionRequest& request) {
  static constexpr std::string_view kWrappers[] = {
#define DIGEST_WRAPPER(name) #name,
#include "complete/wrappers.def"
#undef DIGEST_WRAPPER
  };
  std::size_t i = 0;
  while (i < request.words.size()) {
    const std::string wrapper = WordValue(request, request.words[i]).value_or("");
    if (std::find(std::begin(kWrappers), std::end(kWrappers), wrapper) == std::end(kWrappers)) {
      return i;
    }
    for (++i; i < request.words.size(); ++i) {
      const std::string word = WordValue(request, request.words[i]).value_or("");
      if (word == "--") {
        ++i;
        break;
      }
      if (word.starts_with('-') && word.size() > 1) {
        if (TakesValue(wrapper, word)) ++i;
      } else if (!(wrapper == "env" && IsAssignment(word))) {
        break;
      }
    }
  }
  return i;
}

}  // namespace

Command ResolveCommand(const CompletionRequest& request) {
  Command command;
  command.word = CommandWord(request);
  if (command.word >= request.words.size()) return command;
  const std::optional<std::string> name = WordValue(request, request.words[command.word]);
  if (!name || name->empty()) return command;
  const std::string search = request.variables.contains("PATH") ? request.variables.at("PATH") : "";
  const std::optional<std::string> file =
      name->find('/') != std::string::npos ? std::optional(*name) : FindCommand(*name, search);
  if (!file) return command;
  const std::optional<FileStatus> status = StatusOf(*file, Follow::kFinalLink);
  const std::optional<std::string> on_path = FindCommand("digest", search);
  command.ours = SameFile(status, StatusOf(request.program, Follow::kFinalLink)) ||
                 (on_path && SameFile(status, StatusOf(*on_path, Follow::kFinalLink)));
  const std::string resolved = ResolvedPath(*file).value_or(*file);
  command.tool_given = FindTool(ToolNameOf(resolved)).has_value();
  return command;
}

bool CommandIsThisProgram(const CompletionRequest& request) { return ResolveCommand(request).ours; }

}  // namespace digest
