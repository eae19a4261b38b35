// What differs between the shells: how a word is read and the adapter's
// words are given, how much of the word a candidate replaces, how a
// candidate is written, and how the answer goes back to the adapter. Each
// shell's rules live in a file of their own (bash.cpp, zsh.cpp, fish.cpp),
// behind this one interface; main.cpp chooses one for a request, which
// carries it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "complete/directory_entries.h"
#include "complete/request.h"
#include "complete/shell_word.h"
#include "complete/word_layout.h"

namespace digest {

class Shell {
 public:
  virtual ~Shell() = default;

  // How the shell reads a word.
  virtual const WordSyntax& Syntax() const = 0;

  // The command's words, the cursor's last, from what the adapter passes
  // after "--": the line up to the cursor as one argument; nullopt where
  // that is not what was given.
  virtual std::optional<std::vector<std::string>> ReadWords(std::span<char* const> given) const;

  // How many bytes at the end of the typed word the shell replaces with a
  // candidate: the whole word.
  virtual std::size_t Replaced(const CompletionRequest& request) const;

  // Whether the shell splits an unquoted variable's value into words and
  // reads its wildcards: such a value cannot stay verbatim.
  virtual bool SplitsVariables() const = 0;

  // What completes the file of a redirection (< x, 2>x), which is no
  // pattern the program reads: the completion the shell gives a
  // redirection.
  virtual CompletionAnswer::Action ForRedirection() const { return CompletionAnswer::kElsewhere; }

  // The text that the shell is to insert for the candidate of `word` whose
  // text (a pattern's, escaped, where the program reads a pattern) is
  // `text`.
  virtual std::string Insert(const WordLayout& word, const std::string& text,
                             const std::string& display) const = 0;

  // The candidates among `entries` of `directory` where the shell matches
  // them with wildcards of its own against the typed word; nullopt where
  // it does not, and they are offered as Insert writes them.
  virtual std::optional<std::vector<CompletionCandidate>> OwnMatches(
      const WordLayout& word, const std::string& directory,
      const std::vector<Entry>& entries) const;

  // Sets what `answer`'s candidates need besides their own text (zsh: the
  // text compadd keeps before them).
  virtual void Finish(const WordLayout& word, CompletionAnswer& answer) const;

  // Puts `option` ("-install=", or what of it the shell replaces) before
  // each of `answer`'s candidates.
  virtual void AfterOption(const std::string& option, const CompletionRequest& request,
                           CompletionAnswer& answer) const;

  // `answer` as the adapter reads it (src/complete/main.cpp says what each
  // shell is given): the action, then what the shell needs of the
  // candidates.
  std::string Render(const CompletionAnswer& answer) const;

 protected:
  // Appends one field of the answer: ended by a NUL, which no name holds.
  virtual void AddField(std::string& out, std::string_view field) const;
  // Appends the fields of `answer`'s candidates.
  virtual void AddCandidates(std::string& out, const CompletionAnswer& answer) const = 0;
};

// The shell that the adapter names ("bash", "zsh", "fish"); nullptr for
// another.
const Shell* ShellNamed(std::string_view name);

// Each shell's own.
const Shell& Bash();
const Shell& Zsh();
const Shell& Fish();

}  // namespace digest
