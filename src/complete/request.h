// What the completion engine is asked, and what it answers: the types that
// the engine's parts share, below all of them.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "complete/shell_word.h"

namespace digest {

class Shell;

struct CompletionRequest {
  // The shell that typed the line, chosen once from the adapter's call: it
  // reads the words and writes the answer.
  const Shell* shell = nullptr;
  // The command's words before the one under the cursor, as typed; the
  // first names the command.
  std::vector<std::string> words;
  // The word under the cursor, up to the cursor, as typed (zsh: $PREFIX,
  // without the quote it is open in, which `quote` gives).
  std::string word;
  // bash: the text at the end of `word` that readline replaces (what it
  // passes the completion function as its second argument); the rest of the
  // word stays as typed.
  std::optional<std::string> readline_text;
  ShellQuote quote = ShellQuote::kNone;
  // The values of the shell's variables that the line names, and HOME, PWD,
  // OLDPWD and PATH; a variable not here is unset. fish's variables that
  // hold more or fewer than one element are in `lists` instead.
  std::map<std::string, std::string> variables;
  std::set<std::string> lists;
  std::map<std::string, std::string> named_directories;  // zsh's ~name
  // The homes of the users that a word's leading ~user names, looked up in
  // the user database before the engine confines itself (whose services,
  // nscd or sssd, answer through sockets it then gives up); a user not here
  // does not exist.
  std::map<std::string, std::string> homes;
  // The digest installed with the shell's adapter: a command that leads to
  // it, or to the digest on PATH, is this program.
  std::string program;
  bool names = false;        // list names as they are, not what to insert (bash's second TAB)
  bool ignore_case = false;  // the shell matches names whatever their case
};

struct CompletionCandidate {
  std::string insert;   // as the shell inserts it (zsh and fish quote it themselves)
  std::string display;  // the name as it is, a directory with "/"
  bool directory = false;
};

struct CompletionAnswer {
  enum Action {
    kCandidates,
    kElsewhere,  // the command leads to another program: its own completion
    kShell,      // a variable or user name is being typed: the shell's own
    kNothing,    // nothing is offered, and nothing else may be
  } action = kNothing;
  // zsh: the typed text that stays before every candidate (verbatim
  // expansions, "-install="): compadd's ignored prefix.
  std::string ignored_prefix;
  std::vector<CompletionCandidate> candidates;
};

}  // namespace digest
