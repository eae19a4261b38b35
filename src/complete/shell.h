// What differs between the shells once the word under the cursor is read:
// how much of it a candidate replaces, how a candidate is written, and how
// the answer goes back to the adapter. Each shell's rules live in a file of
// their own (bash.cpp, zsh.cpp, fish.cpp), behind this one interface,
// chosen once for a request.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "complete/completion.h"
#include "complete/directory_entries.h"

namespace digest {

class CursorWord;

class Shell {
 public:
  virtual ~Shell() = default;

  // How many bytes at the end of the typed word the shell replaces with a
  // candidate.
  virtual std::size_t Replaced(const CompletionRequest& request) const = 0;

  // Whether the shell splits an unquoted variable's value into words and
  // reads its wildcards: such a value cannot stay verbatim.
  virtual bool SplitsVariables() const = 0;

  // The text that the shell is to insert for `word`'s candidate whose text
  // (a pattern's, escaped, where the program reads a pattern) is `text`.
  virtual std::string Insert(const CursorWord& word, const std::string& text,
                             const std::string& display) const = 0;

  // The candidates among `entries` of `directory` where the shell matches
  // them with wildcards of its own against the typed word; nullopt where
  // it does not, and they are offered as Insert writes them.
  virtual std::optional<std::vector<CompletionCandidate>> OwnMatches(
      const CursorWord& word, const std::string& directory,
      const std::vector<Entry>& entries) const;

  // Sets what `answer`'s candidates need besides their own text (zsh: the
  // text compadd keeps before them).
  virtual void Finish(const CursorWord& word, CompletionAnswer& answer) const;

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

// The rules of `dialect`.
const Shell& ShellOf(Dialect dialect);

// Each shell's own, for ShellOf.
const Shell& Bash();
const Shell& Zsh();
const Shell& Fish();

}  // namespace digest
