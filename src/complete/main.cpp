// The completion engine that the shells' adapters in completion/ run at each
// TAB; not one of the program's tools, and not on PATH. It reads what the
// adapter collected of the command line and writes what to offer, each
// field ended by a NUL (a name may hold any other byte):
//   complete bash|zsh|fish [OPTION...] -- WORD...
//     --program PATH   the digest installed with the adapter
//     --var NAME=VALUE a variable the line names (and HOME, PWD, OLDPWD, PATH)
//     --list NAME      fish: a variable of more or fewer than one element
//     --named NAME=DIR zsh: a named directory (~NAME)
//     --replaced TEXT  bash: the text readline replaces (the function's $2)
//     --quote Q        zsh: the quote the word is open in ($compstate[quote])
//     --names          bash: list names, not what to insert (COMP_TYPE 63)
//     --ignore-case    the shell matches names whatever their case
//     --decide         write nothing: exit 0 if the command is this program
//   WORD...: bash and fish, the command line up to the cursor, one argument;
//   zsh, the words before the cursor's and $PREFIX.
// It writes an action first: "complete", "elsewhere" (the command leads to
// another program), "shell" (the shell's own completion: a name is being
// typed) or "nothing"; for "complete" then:
//   bash: "nospace" or "space", then one field per candidate; each field is
//         ended by \x1e instead, with \x1e and \x1f written \x1fr and \x1fu
//         (bash reads a pipe a byte at a time into an array, but splits a
//         command substitution, which cannot hold a NUL, at once);
//   zsh:  the text to keep before every candidate, the number of files and
//         of directories, then the files, their names, the directories,
//         their names (so that each list is a slice of the answer);
//   fish: one field per candidate.
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "complete/command.h"
#include "complete/completion.h"
#include "complete/shell.h"
#include "complete/word_value.h"
#include "os/confinement.h"
#include "os/out_of_memory.h"
#include "os/raw_io.h"
#include "os/standard_streams.h"
#include "os/working_directory.h"

namespace {

using digest::CompletionAnswer;
using digest::CompletionRequest;

// Splits "NAME=VALUE" at its first "=".
std::pair<std::string, std::string> Assignment(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {std::string(text), ""};
  return {std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

// Reads the adapter's call into `request`, by the shell it names.
bool ParseArguments(std::span<char* const> arguments, CompletionRequest& request, bool& decide) {
  if (arguments.empty()) return false;
  request.shell = digest::ShellNamed(arguments[0]);
  if (request.shell == nullptr) return false;
  std::size_t i = 1;
  for (; i < arguments.size(); ++i) {
    const std::string_view option = arguments[i];
    if (option == "--") break;
    if (option == "--names") {
      request.names = true;
    } else if (option == "--ignore-case") {
      request.ignore_case = true;
    } else if (option == "--decide") {
      decide = true;
    } else if (i + 1 < arguments.size()) {
      const std::string_view value = arguments[++i];
      if (option == "--program") {
        request.program = value;
      } else if (option == "--var") {
        request.variables.insert(Assignment(value));
      } else if (option == "--list") {
        request.lists.insert(std::string(value));
      } else if (option == "--named") {
        request.named_directories.insert(Assignment(value));
      } else if (option == "--replaced") {
        request.readline_text = value;
      } else if (option == "--quote") {
        request.quote = value == "'"    ? digest::ShellQuote::kSingle
                        : value == "\"" ? digest::ShellQuote::kDouble
                                        : digest::ShellQuote::kNone;
      } else {
        return false;
      }
    } else {
      return false;
    }
  }
  if (i == arguments.size()) return false;
  std::optional<std::vector<std::string>> words =
      request.shell->ReadWords(arguments.subspan(i + 1));
  if (!words) return false;
  request.word = std::move(words->back());
  words->pop_back();
  request.words = std::move(*words);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Running out of memory writes nothing more, and offers nothing.
  digest::SetOutOfMemoryExitStatus(EXIT_FAILURE);
  digest::OpenMissingStandardStreams();
  CompletionRequest request;
  bool decide = false;
  const std::span<char* const> arguments(argv + (argc > 0), argc > 0 ? argc - 1 : 0);
  if (!ParseArguments(arguments, request, decide)) {
    digest::WriteAll(digest::kStandardError,
                     "usage: complete bash|zsh|fish [OPTION...] -- WORD...\n");
    return 2;
  }
  // The user database may answer through a service's socket, which the
  // confinement closes; reading directories is all that is left after it.
  digest::LookUpHomes(request);
  digest::Confine();
  const digest::Command command = digest::ResolveCommand(request);
  if (decide) return command.ours ? EXIT_SUCCESS : EXIT_FAILURE;
  // A wrapper that runs the command in another directory (env -C DIR): the
  // names the program will read are there.
  if (command.ours && !command.directory.empty() && !digest::ChangeDirectory(command.directory)) {
    digest::WriteAll(digest::kStandardOutput, request.shell->Render(digest::CompletionAnswer{}));
    return EXIT_SUCCESS;
  }
  digest::WriteAll(digest::kStandardOutput,
                   request.shell->Render(digest::Complete(request, command)));
  return EXIT_SUCCESS;
}
