// The completion engine: any command line, any cursor, in a directory of
// odd names. Input: a byte that chooses the shell, one that chooses how much
// of the last word bash replaces, then the line. No crash, and every
// candidate, read back as the shell reads what it inserts and then as the
// program reads its pattern, names exactly the entry offered.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "complete/completion.h"
#include "complete/shell.h"
#include "complete/shell_word.h"
#include "digest/file_list.h"
#include "fuzz_check.h"
#include "os/lookup.h"
#include "text/path.h"

using digest::CompletionAnswer;
using digest::CompletionCandidate;
using digest::CompletionRequest;
using digest::ReadShellWord;
using digest::ShellQuote;
using digest::ShellWord;
using digest::WordPiece;

namespace {

// Checks completion by a round trip through a real directory. LLVMFuzzerInitialize has to run
// first: it creates the directory, stores its path in Directory() and makes it the working
// directory, so that relative words resolve there. Each input then becomes a CompletionRequest for
// Complete; ValueAfterInsertion works out the argument that a file candidate would leave on the
// command line, with ValueOf expanding variables and tildes, and GetFileList must turn that
// argument back into the entry displayed.
std::string& Directory() {
  static std::string directory;
  return directory;
}

// The parent must exist already, so the list of names has each directory before its entries.
void Make(const std::string& path, bool directory) {
  if (directory) {
    mkdir(path.c_str(), 0755);
  } else {
    close(open(path.c_str(), O_CREAT | O_WRONLY, 0755));
  }
}

// The value that a word read whole gives, with the request's variables.
std::string ValueOf(const CompletionRequest& request, const ShellWord& word) {
  std::string value;
  for (const WordPiece& piece : word.pieces) {
    if (piece.kind == WordPiece::kText) value += piece.value;
    if (piece.kind == WordPiece::kVariable) {
      const auto found = request.variables.find(piece.value);
      value += found == request.variables.end() ? "" : found->second;
    }
    if (piece.kind == WordPiece::kTilde) {
      // A bare tilde takes HOME, which at() requires to be in the request; ~+ and ~- are not
      // resolved and, like a name for which HomeOfUser gives nothing, come out as typed.
      const std::optional<std::string> home = piece.value.empty() ? request.variables.at("HOME")
                                              : piece.value == "+" || piece.value == "-"
                                                  ? std::nullopt
                                                  : digest::HomeOfUser(piece.value);
      value += home.value_or("~" + piece.value);
    }
  }
  return value;
}

// What the program reads once the shell inserted `candidate`; empty where
// it cannot be told here.
std::string ValueAfterInsertion(const CompletionRequest& request, const CompletionAnswer& answer,
                                const CompletionCandidate& candidate) {
  const std::string& word = request.word;
  const digest::WordSyntax& syntax = request.shell->Syntax();
  if (request.shell == &digest::Bash()) {
    const std::string stays = word.substr(0, word.size() - request.shell->Replaced(request));
    ShellWord read = ReadShellWord(syntax, stays + candidate.insert);
    return read.status == ShellWord::kRead ? ValueOf(request, read) : "";
  }
  if (request.shell == &digest::Zsh()) {
    ShellWord kept = ReadShellWord(syntax, answer.ignored_prefix, {request.quote, true});
    return kept.status == ShellWord::kRead ? ValueOf(request, kept) + candidate.insert : "";
  }
  // fish
  ShellWord typed = ReadShellWord(syntax, word);
  if (typed.status != ShellWord::kRead) return "";
  std::string match;
  for (const WordPiece& piece : typed.pieces) {
    match += piece.kind == WordPiece::kText       ? piece.value
             : piece.kind == WordPiece::kVariable ? "$" + piece.value
                                                  : "~" + piece.value;
  }
  if (match.find_first_of("?*") != std::string::npos) return "";
  if (!candidate.insert.starts_with(match)) return candidate.insert;
  return ValueOf(request, typed) + candidate.insert.substr(match.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/fuzz_completion.XXXXXX";
  Directory() = mkdtemp(pattern);
  const std::string& dir = Directory();
  for (const char* name :
       {"a",           "ab",         "x[1]",    "x1",   "q??",        "a*b",
        "back\\slash", "with space", "it's",    "y!z",  "p$x",        "~t",
        ".hidden",     "d[1]",       "d[1]/in", "d*ir", "d*ir/in[2]", "\xc3\xa9t\xc3\xa9",
        "\xff\xfe",    "new\nline",  "-dash",   "bin",  "bin/md5sum", "home",
        "home/x[1]"}) {
    const std::string path = dir + "/" + name;
    const std::string_view n = name;
    Make(path, n == "d[1]" || n == "d*ir" || n == "bin" || n == "home");
  }
  if (chdir(dir.c_str()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  CompletionRequest request;
  request.shell = data[0] % 3 == 0   ? &digest::Bash()
                  : data[0] % 3 == 1 ? &digest::Zsh()
                                     : &digest::Fish();
  if (request.shell == &digest::Zsh()) request.quote = static_cast<ShellQuote>(data[0] / 3 % 3);
  const std::string line(reinterpret_cast<const char*>(data + 2), size - 2);
  // No command line holds a NUL: it ends every argument.
  if (line.find('\0') != std::string::npos) return 0;
  std::vector<std::string> words =
      digest::SplitCommandLine(request.shell->Syntax(), "bin/md5sum " + line);
  request.word = words.back();
  words.pop_back();
  request.words = words;
  request.readline_text =
      request.word.substr(request.word.size() - data[1] % (request.word.size() + 1));
  request.program = Directory() + "/bin/md5sum";
  request.variables = {{"HOME", Directory() + "/home"},
                       {"PATH", Directory() + "/bin"},
                       {"V", Directory() + "/d[1]"},
                       {"E", ""}};
  // Whether every candidate of an answer reads back as its own file alone.
  const auto each_names_its_file = [&](const CompletionAnswer& answer, bool& outside) {
    for (const CompletionCandidate& candidate : answer.candidates) {
      FUZZ_CHECK(!candidate.display.empty());
      // Options name no file; the installer reads no pattern (the word
      // before read as the shell reads it: '-install' is -install).
      const std::string before =
          ValueOf(request, digest::ReadShellWord(request.shell->Syntax(), words.back()));
      if (candidate.display.starts_with('-') || before == "-install" || before == "--install" ||
          request.word.starts_with("-install=") || request.word.starts_with("--install=")) {
        continue;
      }
      std::string value = ValueAfterInsertion(request, answer, candidate);
      if (value.empty()) continue;
      if (value.ends_with('/')) value.pop_back();
      const std::string where =
          digest::CleanPath(value.starts_with('/') ? value : Directory() + "/" + value);
      const bool inside = (where + "/").starts_with(Directory() + "/");
      // Beside this directory, in the temporary directory, programs make
      // and remove names all the time: nothing to hold a candidate to.
      const std::string around = Directory().substr(0, Directory().rfind('/') + 1);
      if (!inside && where.starts_with(around)) continue;
      outside = outside || !inside;
      const std::vector<std::string> named = digest::GetFileList({value});
      if (named.size() != 1 ||
          std::string(digest::BaseName(named[0])) + (candidate.directory ? "/" : "") !=
              candidate.display) {
        return false;
      }
    }
    return true;
  };
  const CompletionAnswer answer = digest::Complete(request);
  // The command is this program; only a redirection's file is another's.
  FUZZ_CHECK(answer.action != CompletionAnswer::kElsewhere ||
             line.find_first_of("<>") != std::string::npos);
  bool outside = false;
  if (each_names_its_file(answer, outside)) return 0;
  // Outside this directory (/bin, say) names may come and go meanwhile
  // (packages installed): asked again, a true fault fails again.
  FUZZ_CHECK(outside);
  FUZZ_CHECK(each_names_its_file(digest::Complete(request), outside));
  return 0;
}
