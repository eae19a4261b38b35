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
                       std::size_t replaced, WordUse use) {
  const WordSyntax& syntax = request.shell->Syntax();
  layout_.names = request.names;
  layout_.pattern = use == WordUse::kPattern;
  const std::size_t begin = typed.size() - std::min(replaced, typed.size());
  const ShellWord before = ReadShellWord(syntax, typed.substr(0, begin), {request.quote, true});
  const ShellWord rest = ReadShellWord(syntax, typed.substr(begin), {before.open, begin == 0});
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
  layout_.before_value = *before_value;
  layout_.pieces = rest.pieces;
  for (WordPiece& piece : layout_.pieces) {
    piece.begin += begin;
    piece.end += begin;
  }
  const std::vector<WordPiece>& pieces = layout_.pieces;
  const std::size_t verbatim = VerbatimPieces(request, use != WordUse::kLiteral);
  layout_.verbatim_pieces = verbatim;
  const std::optional<std::string> verbatim_value = ValueOf(request, pieces, 0, verbatim);
  const std::optional<std::string> replaced_value =
      ValueOf(request, pieces, verbatim, pieces.size());
  if (!verbatim_value || !replaced_value) return;
  layout_.verbatim_value = *verbatim_value;
  replaced_value_ = *replaced_value;
  layout_.typed_value = layout_.before_value + layout_.verbatim_value + replaced_value_;

  // The verbatim text ends before the first piece that is not verbatim; a
  // backslash that ends the word escapes nothing yet, and the candidate
  // replaces it. Every candidate is written inside the quote open there.
  std::size_t end = begin;
  layout_.quote_after_verbatim = before.open;
  if (verbatim > 0 && verbatim < pieces.size()) {
    end = pieces[verbatim].begin;
    layout_.quote_after_verbatim = pieces[verbatim].quote;
  } else if (verbatim > 0) {
    end = typed.size() - (rest.open_escape ? 1 : 0);
    layout_.quote_after_verbatim = rest.open;
  }
  layout_.verbatim_text = std::string(typed.substr(begin, end - begin));
  layout_.verbatim_text_braced = layout_.verbatim_text;
  if (verbatim > 0) {
    const WordPiece& last = pieces[verbatim - 1];
    layout_.bare_name_at_end =
        last.kind == WordPiece::kVariable && last.end == end && typed[last.begin + 1] != '{';
    if (layout_.bare_name_at_end) {
      layout_.verbatim_text_braced.replace(last.begin - begin, last.end - last.begin,
                                           "${" + last.value + "}");
    }
  }
  state_ = kUsable;
}

std::optional<std::string> CursorWord::NameBeforeCandidates() const {
  const std::string staying = layout_.before_value + layout_.verbatim_value;
  if (!layout_.pattern) return staying;
  // The program reads what stays as a pattern; verbatim expansions hold no
  // meta character, and the text before them must name one thing.
  const std::optional<std::string> literal = LiteralOfPattern(staying);
  if (!literal || EscapeForPattern(*literal) != staying) return std::nullopt;
  return literal;
}

std::vector<std::string> CursorWord::ReplacedReadings() const {
  std::vector<std::string> readings = {replaced_value_};
  if (layout_.pattern) {
    const std::optional<std::string> literal = LiteralOfPattern(replaced_value_);
    if (literal && *literal != replaced_value_) readings.push_back(*literal);
  }
  return readings;
}

std::string CursorWord::CandidateText(std::string_view tail) const {
  return layout_.pattern ? EscapeForPattern(tail) : std::string(tail);
}

// How many expansions at the start of the replaced text stay verbatim,
// with the text between them: as long as the program reads in them
// exactly the name they spell and, where unquoted, the shell neither
// splits nor globs them.
std::size_t CursorWord::VerbatimPieces(const CompletionRequest& request, bool tilde_expands) const {
  const bool splits = request.shell->SplitsVariables();
  const std::vector<WordPiece>& pieces = layout_.pieces;
  std::size_t verbatim = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const WordPiece& piece = pieces[i];
    std::optional<std::string> value = ValueOf(request, pieces, i, i + 1);
    if (!value || (layout_.pattern && HasMeta(*value))) break;
    if (piece.kind == WordPiece::kText) continue;
    if (piece.kind == WordPiece::kTilde && (!tilde_expands || !TildeValue(request, piece.value))) {
      break;
    }
    if (piece.kind == WordPiece::kVariable && splits && piece.quote == ShellQuote::kNone &&
        value->find_first_of(kSplitOrGlob) != std::string::npos) {
      break;
    }
    verbatim = i + 1;
  }
  return verbatim;
}

}  // namespace digest
