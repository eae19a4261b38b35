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

#include "complete/request.h"
#include "complete/word_layout.h"

namespace digest {

// What the program makes of the word, which decides how it is read.
enum class WordUse {
  kPattern,    // a path argument, read as a pattern; a leading ~ expands
  kDirectory,  // -install's value as its own word; a leading ~ expands
  kLiteral,    // after "-install=", or an option's or tool's name: no ~ expands
};

class CursorWord {
 public:
  // `typed`: the word, or its value part after "-install="; `replaced`: how
  // many of its bytes the shell replaces.
  CursorWord(const CompletionRequest& request, std::string_view typed, std::size_t replaced,
             WordUse use);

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

  // The text for the candidate whose whole literal is
  // NameBeforeCandidates() + `tail`: as the program is to read it (a
  // pattern's escapes added), before the shell writes it.
  std::string CandidateText(std::string_view tail) const;

  // What the shell writes each candidate from.
  const WordLayout& Layout() const { return layout_; }

 private:
  std::size_t VerbatimPieces(const CompletionRequest& request, bool tilde_expands) const;

  enum State { kUnusable, kBeingTyped, kUsable } state_ = kUnusable;
  WordLayout layout_;
  std::string replaced_value_;  // what the replaced text after the verbatim pieces makes
};

}  // namespace digest
