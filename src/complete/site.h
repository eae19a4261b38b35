// The word under the cursor as the shell will rewrite it: the part before
// what it replaces stays (bash: before readline's text), the rest is
// replaced by each candidate; at its start, expansions whose values the
// program and the shell read as they are stay as typed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "complete/completion.h"
#include "complete/shell_word.h"

namespace digest {

class Site {
 public:
  // `typed`: the word, or its value part after "-install="; `replaced`: how
  // many of its bytes the shell replaces; `tilde_expands`: whether the shell
  // puts a leading ~'s directory in its place (not after "="); `pattern`:
  // whether the program reads the word as a pattern. `request` must outlive
  // the site, and `typed` too.
  Site(const CompletionRequest& request, std::string_view typed, std::size_t replaced,
       bool tilde_expands, bool pattern);

  bool Usable() const { return state_ == kUsable; }
  bool BeingTyped() const { return state_ == kBeingTyped; }

  // The literal name that the text staying before every candidate spells;
  // nullopt where it names nothing exactly.
  std::optional<std::string> StayingLiteral() const;

  // The readings of the text that each candidate replaces: the name it
  // spells first, then the literal of the pattern that an earlier
  // completion wrote.
  std::vector<std::string> RestReadings() const;

  // The candidate for the word whose whole literal is the staying literal
  // + `tail` (what the program is to read, less the pattern's escapes),
  // written for the shell.
  CompletionCandidate Offer(std::string_view tail, std::string display, bool directory) const;

  // The typed text that stays before a candidate whose text begins with
  // `next`: a bare $NAME at its end becomes ${NAME} where `next` would
  // lengthen the name.
  std::string KeptText(char next) const;

  // fish: the replaced text as fish matches candidates against it.
  std::string FishTyped() const;
  // What the whole typed word gives the program.
  std::string TypedValue() const { return fixed_value_ + kept_value_ + rest_value_; }

 private:
  void Keep(bool tilde_expands);
  std::size_t KeptEnd() const;
  bool LengthensName(char next) const;

  enum State { kUnusable, kBeingTyped, kUsable } state_ = kUnusable;
  const CompletionRequest& request_;
  std::string_view typed_;
  bool pattern_;
  std::size_t begin_ = 0;          // where the replaced text begins in `typed_`
  std::string fixed_value_;        // what the text before it makes
  std::vector<WordPiece> pieces_;  // of the replaced text, offsets in `typed_`
  std::size_t kept_ = 0;           // pieces_[0, kept_) stay as typed
  std::string kept_value_;
  std::string rest_value_;
};

}  // namespace digest
