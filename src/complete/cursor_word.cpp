#include "complete/cursor_word.h"

#include <algorithm>

#include "complete/shell.h"
#include "complete/word_value.h"
#include "text/pattern.h"

namespace digest {
namespace {

// What a shell would read in an unquoted expansion's value as more than one
// word or as a pattern of its own: such a value cannot stay as typed.
constexpr std::string_view kSplitOrGlob = " \t\n*?[";

}  // namespace

CursorWord::CursorWord(const CompletionRequest& request, std::string_view typed,
                       std::size_t replaced, bool tilde_expands, bool pattern)
    : request_(request), shell_(ShellOf(request.dialect)), typed_(typed), pattern_(pattern) {
  const std::size_t begin = typed.size() - std::min(replaced, typed.size());
  const WordContext start{request.quote, true};
  const ShellWord before = ReadShellWord(request.dialect, typed.substr(0, begin), start);
  const ShellWord rest =
      ReadShellWord(request.dialect, typed.substr(begin), {before.open, begin == 0});
  if (before.status == ShellWord::kBeingTyped || rest.status == ShellWord::kBeingTyped) {
    state_ = kBeingTyped;
    return;
  }
  // Nothing can follow a word cut inside an escape as the shell would read it.
  if (before.status == ShellWord::kUnsafe || rest.status == ShellWord::kUnsafe ||
      before.open_escape) {
    return;
  }
  const std::optional<std::string> before_value =
      ValueOf(request, before.pieces, 0, before.pieces.size());
  if (!before_value) return;
  before_value_ = *before_value;
  begin_ = begin;
  rest_open_escape_ = rest.open_escape;
  pieces_ = rest.pieces;
  for (WordPiece& piece : pieces_) {
    piece.begin += begin;
    piece.end += begin;
  }
  KeepVerbatim(tilde_expands);
  const std::optional<std::string> verbatim_value = ValueOf(request, pieces_, 0, verbatim_);
  const std::optional<std::string> replaced_value =
      ValueOf(request, pieces_, verbatim_, pieces_.size());
  if (!verbatim_value || !replaced_value) return;
  verbatim_value_ = *verbatim_value;
  replaced_value_ = *replaced_value;
  // Once for the word: every candidate is written inside this quote.
  quote_after_verbatim_ =
      ReadShellWord(request.dialect, typed_.substr(0, VerbatimEnd()), start).open;
  state_ = kUsable;
}

std::optional<std::string> CursorWord::NameBeforeCandidates() const {
  const std::string staying = before_value_ + verbatim_value_;
  if (!pattern_) return staying;
  // The program reads what stays as a pattern; verbatim expansions hold no
  // meta character, and the text before them must name one thing.
  const std::optional<std::string> literal = LiteralOfPattern(staying);
  if (!literal || EscapeForPattern(*literal) != staying) return std::nullopt;
  return literal;
}

std::vector<std::string> CursorWord::ReplacedReadings() const {
  std::vector<std::string> readings = {replaced_value_};
  if (pattern_) {
    const std::optional<std::string> literal = LiteralOfPattern(replaced_value_);
    if (literal && *literal != replaced_value_) readings.push_back(*literal);
  }
  return readings;
}

CompletionCandidate CursorWord::Offer(std::string_view tail, std::string display,
                                      bool directory) const {
  const std::string text = pattern_ ? EscapeForPattern(tail) : std::string(tail);
  CompletionCandidate candidate{"", std::move(display), directory};
  candidate.insert = shell_.Insert(*this, text, candidate.display);
  return candidate;
}

std::string CursorWord::VerbatimText(char next) const {
  std::string verbatim(typed_.substr(begin_, VerbatimEnd() - begin_));
  if (LengthensName(next)) {
    const WordPiece& last = pieces_[verbatim_ - 1];
    verbatim.replace(last.begin - begin_, last.end - last.begin, "${" + last.value + "}");
  }
  return verbatim;
}

// The expansions at the start of the replaced text that stay verbatim,
// with the text between them, as long as the program reads in them
// exactly the name they spell and, where unquoted, the shell neither
// splits nor globs them.
void CursorWord::KeepVerbatim(bool tilde_expands) {
  const bool splits = shell_.SplitsVariables();
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    const WordPiece& piece = pieces_[i];
    std::optional<std::string> value = ValueOf(request_, pieces_, i, i + 1);
    if (!value || (pattern_ && HasMeta(*value))) return;
    if (piece.kind == WordPiece::kText) continue;
    if (piece.kind == WordPiece::kTilde && (!tilde_expands || !TildeValue(request_, piece.value))) {
      return;
    }
    if (piece.kind == WordPiece::kVariable && splits && piece.quote == ShellQuote::kNone &&
        value->find_first_of(kSplitOrGlob) != std::string::npos) {
      return;
    }
    verbatim_ = i + 1;
  }
}

// Where the verbatim text ends: before the first piece that is not
// verbatim, its quote included; a backslash that ends the word escapes
// nothing yet, and the candidate replaces it.
std::size_t CursorWord::VerbatimEnd() const {
  if (verbatim_ == 0) return begin_;
  if (verbatim_ < pieces_.size()) return pieces_[verbatim_].begin;
  return typed_.size() - (rest_open_escape_ ? 1 : 0);
}

bool CursorWord::LengthensName(char next) const {
  if (verbatim_ == 0) return false;
  const WordPiece& last = pieces_[verbatim_ - 1];
  return IsNameChar(next) && last.kind == WordPiece::kVariable && last.end == VerbatimEnd() &&
         typed_[last.begin + 1] != '{';
}

}  // namespace digest
