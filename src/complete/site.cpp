#include "complete/site.h"

#include <algorithm>

#include "complete/shell_quote.h"
#include "complete/word_value.h"
#include "text/pattern.h"

namespace digest {
namespace {

// What a shell would read in an unquoted expansion's value as more than one
// word or as a pattern of its own: such a value cannot stay as typed.
constexpr std::string_view kSplitOrGlob = " \t\n*?[";

// fish's reading of a typed word when it matches candidates against it:
// quotes and escapes undone, expansions as typed.
std::string FishMatchText(const std::vector<WordPiece>& pieces, std::size_t first,
                          std::size_t last) {
  std::string text;
  for (std::size_t i = first; i < last; ++i) {
    const WordPiece& piece = pieces[i];
    if (piece.kind == WordPiece::kText) text += piece.value;
    if (piece.kind == WordPiece::kVariable) text += "$" + piece.value;
    if (piece.kind == WordPiece::kTilde) text += "~" + piece.value;
  }
  return text;
}

}  // namespace

Site::Site(const CompletionRequest& request, std::string_view typed, std::size_t replaced,
           bool tilde_expands, bool pattern)
    : request_(request), typed_(typed), pattern_(pattern) {
  const std::size_t begin = typed.size() - std::min(replaced, typed.size());
  const WordContext start{request.quote, true};
  const ShellWord fixed = ReadShellWord(request.dialect, typed.substr(0, begin), start);
  const ShellWord rest =
      ReadShellWord(request.dialect, typed.substr(begin), {fixed.open, begin == 0});
  if (fixed.status == ShellWord::kBeingTyped || rest.status == ShellWord::kBeingTyped) {
    state_ = kBeingTyped;
    return;
  }
  // Nothing can follow a word cut inside an escape as the shell would read it.
  if (fixed.status == ShellWord::kUnsafe || rest.status == ShellWord::kUnsafe ||
      fixed.open_escape) {
    return;
  }
  const std::optional<std::string> fixed_value =
      ValueOf(request, fixed.pieces, 0, fixed.pieces.size());
  if (!fixed_value) return;
  fixed_value_ = *fixed_value;
  begin_ = begin;
  pieces_ = rest.pieces;
  for (WordPiece& piece : pieces_) {
    piece.begin += begin;
    piece.end += begin;
  }
  Keep(tilde_expands);
  const std::optional<std::string> kept_value = ValueOf(request, pieces_, 0, kept_);
  const std::optional<std::string> rest_value = ValueOf(request, pieces_, kept_, pieces_.size());
  if (!kept_value || !rest_value) return;
  kept_value_ = *kept_value;
  rest_value_ = *rest_value;
  state_ = kUsable;
}

std::optional<std::string> Site::StayingLiteral() const {
  const std::string staying = fixed_value_ + kept_value_;
  if (!pattern_) return staying;
  // The program reads what stays as a pattern; kept expansions hold no
  // meta character, and the text before them must name one thing.
  const std::optional<std::string> literal = LiteralOfPattern(staying);
  if (!literal || EscapeForPattern(*literal) != staying) return std::nullopt;
  return literal;
}

std::vector<std::string> Site::RestReadings() const {
  std::vector<std::string> readings = {rest_value_};
  if (pattern_) {
    const std::optional<std::string> literal = LiteralOfPattern(rest_value_);
    if (literal && *literal != rest_value_) readings.push_back(*literal);
  }
  return readings;
}

CompletionCandidate Site::Offer(std::string_view tail, std::string display, bool directory) const {
  const std::string text = pattern_ ? EscapeForPattern(tail) : std::string(tail);
  CompletionCandidate candidate{"", std::move(display), directory};
  const char next = text.empty() ? '\0' : text[0];
  switch (request_.dialect) {
    case Dialect::kBash: {
      if (request_.names) {
        candidate.insert = candidate.display;
        break;
      }
      // Written inside the quote open where the kept text ends.
      const ShellWord upto =
          ReadShellWord(request_.dialect, typed_.substr(0, KeptEnd()), {request_.quote, true});
      candidate.insert = KeptText(next) + QuoteForBash(text, upto.open);
      break;
    }
    case Dialect::kZsh: candidate.insert = text; break;
    case Dialect::kFish: {
      // fish keeps what was typed and adds the rest where a candidate
      // begins with the typed word as it reads it; otherwise it replaces
      // the word, escaping every ~ and $: then the expansions are
      // written out.
      const std::string typed = FishMatchText(pieces_, 0, pieces_.size());
      const std::string kept = FishMatchText(pieces_, 0, kept_);
      candidate.insert = kept + text;
      if (kept_ > 0 && (!candidate.insert.starts_with(typed) || LengthensName(next))) {
        candidate.insert = (pattern_ ? EscapeForPattern(kept_value_) : kept_value_) + text;
      }
      candidate.insert = fixed_value_ + candidate.insert;
      break;
    }
  }
  return candidate;
}

std::string Site::KeptText(char next) const {
  std::string kept(typed_.substr(begin_, KeptEnd() - begin_));
  if (LengthensName(next)) {
    const WordPiece& last = pieces_[kept_ - 1];
    kept.replace(last.begin - begin_, last.end - last.begin, "${" + last.value + "}");
  }
  return kept;
}

std::string Site::FishTyped() const { return FishMatchText(pieces_, 0, pieces_.size()); }

// The expansions at the start of the replaced text that stay as typed,
// with the text between them, as long as the program reads in them
// exactly the name they spell and, where unquoted, the shell neither
// splits nor globs them.
void Site::Keep(bool tilde_expands) {
  const bool splits = request_.dialect != Dialect::kFish;
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    const WordPiece& piece = pieces_[i];
    std::optional<std::string> value = ValueOf(request_, pieces_, i, i + 1);
    if (!value || (pattern_ && HasMeta(*value))) return;
    if (piece.kind == WordPiece::kText) continue;
    if (piece.kind == WordPiece::kTilde && (!tilde_expands || !TildeValue(request_, piece.value))) {
      return;
    }
    if (piece.kind == WordPiece::kVariable && splits && piece.quote == Quote::kNone &&
        value->find_first_of(kSplitOrGlob) != std::string::npos) {
      return;
    }
    kept_ = i + 1;
  }
}

// Where the kept text ends: before the first piece that is not kept, its
// quote included.
std::size_t Site::KeptEnd() const {
  if (kept_ == 0) return begin_;
  return kept_ == pieces_.size() ? typed_.size() : pieces_[kept_].begin;
}

// Whether `next` right after the kept text would lengthen the name of a
// bare $NAME that ends it.
bool Site::LengthensName(char next) const {
  if (kept_ == 0) return false;
  const WordPiece& last = pieces_[kept_ - 1];
  const bool name_char = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') ||
                         (next >= '0' && next <= '9') || next == '_';
  return name_char && last.kind == WordPiece::kVariable && last.end == KeptEnd() &&
         typed_[last.begin + 1] != '{';
}

}  // namespace digest
