// The word under the cursor as the shell will rewrite it: the part before
// what it replaces stays (bash: before readline's text), the rest is
// replaced by each candidate; at its start, expansions whose values the
// program and the shell read as they are stay verbatim, as typed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "complete/completion.h"
#include "complete/shell_word.h"

namespace digest {

class Shell;

class CursorWord {
 public:
  // `typed`: the word, or its value part after "-install="; `replaced`: how
  // many of its bytes the shell replaces; `tilde_expands`: whether the shell
  // puts a leading ~'s directory in its place (not after "="); `pattern`:
  // whether the program reads the word as a pattern. `request` must outlive
  // the word, and `typed` too.
  CursorWord(const CompletionRequest& request, std::string_view typed, std::size_t replaced,
             bool tilde_expands, bool pattern);

  bool Usable() const { return state_ == kUsable; }
  bool BeingTyped() const { return state_ == kBeingTyped; }

  // The literal name that the text staying before every candidate spells
  // (what stays before the replaced text, and its verbatim expansions);
  // nullopt where it names nothing exactly.
  std::optional<std::string> NameBeforeCandidates() const;

  // The readings of the text that each candidate replaces: the name it
  // spells first, then the literal of the pattern that an earlier
  // completion wrote.
  std::vector<std::string> ReplacedReadings() const;

  // The candidate for the word whose whole literal is NameBeforeCandidates()
  // + `tail` (what the program is to read, less the pattern's escapes),
  // written for the shell.
  CompletionCandidate Offer(std::string_view tail, std::string display, bool directory) const;

  // What the whole typed word gives the program.
  std::string TypedValue() const { return before_value_ + verbatim_value_ + replaced_value_; }

  // For the shells' writing (shell.h):
  const CompletionRequest& Request() const { return request_; }
  bool Pattern() const { return pattern_; }
  // The values of the text before the replaced part and of the verbatim
  // expansions at its start.
  const std::string& BeforeValue() const { return before_value_; }
  const std::string& VerbatimValue() const { return verbatim_value_; }
  // The pieces of the replaced text, the first VerbatimPieces() of them
  // verbatim.
  const std::vector<WordPiece>& Pieces() const { return pieces_; }
  std::size_t VerbatimPieces() const { return verbatim_; }
  // The typed text of the verbatim part, as it stays before a candidate
  // whose text begins with `next`: a bare $NAME at its end becomes ${NAME}
  // where `next` would lengthen the name.
  std::string VerbatimText(char next) const;
  // Whether `next` right after the verbatim text would lengthen the name of
  // a bare $NAME that ends it.
  bool LengthensName(char next) const;
  // The quote open where the verbatim text ends, which a candidate's text
  // is written inside.
  ShellQuote QuoteAfterVerbatim() const { return quote_after_verbatim_; }

 private:
  void KeepVerbatim(bool tilde_expands);
  std::size_t VerbatimEnd() const;

  enum State { kUnusable, kBeingTyped, kUsable } state_ = kUnusable;
  const CompletionRequest& request_;
  const Shell& shell_;
  std::string_view typed_;
  bool pattern_;
  std::size_t begin_ = 0;          // where the replaced text begins in `typed_`
  bool rest_open_escape_ = false;  // the word ends in a backslash that escapes nothing yet
  std::string before_value_;       // what the text before it makes
  std::vector<WordPiece> pieces_;  // of the replaced text, offsets in `typed_`
  std::size_t verbatim_ = 0;       // pieces_[0, verbatim_) stay as typed
  std::string verbatim_value_;
  std::string replaced_value_;  // what the rest of the pieces make
  ShellQuote quote_after_verbatim_ = ShellQuote::kNone;
};

}  // namespace digest
