// fish's reading of a word, and its writing: fish keeps what was typed and
// adds the rest of a candidate that begins with the typed word as it reads
// it, otherwise it puts the candidate in the word's place, escaping every ~
// and $. Where the
// typed word holds a ? or a *, fish matches candidates against it with
// each of those a wildcard, escaped or quoted as they may be, and adds to
// what was typed the rest of a candidate after the part matched (after a
// final *, nothing).
#include <algorithm>
#include <string>
#include <vector>

#include "complete/fish_match.h"
#include "complete/shell.h"
#include "digest/file_list.h"
#include "text/path.h"
#include "text/pattern.h"

namespace digest {
namespace {

// fish's reading of pieces [first, last) of a typed word when it matches
// candidates against it: quotes and escapes undone, expansions as typed.
std::string MatchText(const std::vector<WordPiece>& pieces, std::size_t first, std::size_t last) {
  std::string text;
  for (std::size_t i = first; i < last; ++i) {
    const WordPiece& piece = pieces[i];
    if (piece.kind == WordPiece::kText) text += piece.value;
    if (piece.kind == WordPiece::kVariable) text += "$" + piece.value;
    if (piece.kind == WordPiece::kTilde) text += "~" + piece.value;
  }
  return text;
}

// The candidates among `entries` of `directory` (as the program reads it)
// for `word`, which holds a ? or a *. The typed text stays, and the program
// reads its ? and * as wildcards too: an entry is offered only where what it
// then reads names that entry and no other.
std::vector<CompletionCandidate> AfterWildcards(const WordLayout& word,
                                                const std::string& directory,
                                                const std::vector<Entry>& entries) {
  std::vector<CompletionCandidate> candidates;
  const std::string typed = MatchText(word.pieces, 0, word.pieces.size());
  // A backslash in what fish matches escapes the character after it,
  // which then matches itself alone: the candidate spells that literal.
  std::string literal;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    if (typed[i] == '\\' && i + 1 < typed.size()) ++i;
    literal += typed[i];
  }
  // Whether it ends in a * that fish reads as a wildcard (no backslash
  // before it, or one escaped itself).
  std::size_t backslashes = 0;
  while (typed.size() >= backslashes + 2 && typed[typed.size() - 2 - backslashes] == '\\') {
    ++backslashes;
  }
  const bool final_star = typed.ends_with('*') && backslashes % 2 == 0;
  const std::string& value = word.typed_value;
  const std::string name = value.substr(value.rfind('/') + 1);
  const std::optional<LevelPattern> name_pattern = LevelPattern::Compile(name);
  for (const Entry& entry : entries) {
    const std::string suffix = entry.directory ? "/" : "";
    std::string added;
    if (!final_star) {
      // What the typed name matches of the entry's; the rest, as a pattern.
      std::size_t matched = 0;
      while (matched <= entry.name.size() &&
             !(name_pattern && name_pattern->Matches(entry.name.substr(0, matched)))) {
        ++matched;
      }
      if (matched > entry.name.size()) continue;
      added = EscapeForPattern(entry.name.substr(matched)) + suffix;
    }
    const std::string candidate = literal + added;
    if (FishPrefixMatch(typed, candidate).value_or(0) != literal.size() && !final_star) continue;
    std::string read = value + added;
    if (entry.directory && read.ends_with('/')) read.pop_back();
    const std::vector<std::string> named = GetFileList({read});
    if (named.size() != 1 || CleanPath(named[0]) != CleanPath(directory + entry.name)) continue;
    candidates.push_back({candidate, entry.name + suffix, entry.directory});
  }
  return candidates;
}

class FishShell final : public Shell {
 public:
  const WordSyntax& Syntax() const override {
    static constexpr WordSyntax kSyntax{
        .tilde_directories = false,
        .backquotes = false,
        .braced_variables = false,
        .indexed_variables = true,
        .literal_dollar = false,
        // A command substitution, and the wildcards and brace expansion.
        .unquoted_unsafe = "()*?{",
        .single_quote_escapes = "'\\",
        .double_quote_escapes = "\"\\$",
        // \n, \x41, \u00e9, \101 and the like are other characters; any
        // other letter or digit after a backslash is itself (\sha256sum).
        .unsafe_escapes = "abcefnrtuvxUX01234567",
    };
    return kSyntax;
  }

  // fish never splits a variable's value, nor reads wildcards in it.
  bool SplitsVariables() const override { return false; }

  std::string Insert(const WordLayout& word, const std::string& text,
                     const std::string&) const override {
    // Added to what was typed where the candidate begins with it as fish
    // reads it; otherwise in its place, with the expansions written out.
    const std::string typed = MatchText(word.pieces, 0, word.pieces.size());
    std::string insert = MatchText(word.pieces, 0, word.verbatim_pieces) + text;
    const char next = text.empty() ? '\0' : text[0];
    if (word.verbatim_pieces > 0 && (!insert.starts_with(typed) || word.LengthensName(next))) {
      insert = (word.pattern ? EscapeForPattern(word.verbatim_value) : word.verbatim_value) + text;
    }
    return word.before_value + insert;
  }

  std::optional<std::vector<CompletionCandidate>> OwnMatches(
      const WordLayout& word, const std::string& directory,
      const std::vector<Entry>& entries) const override {
    const std::string typed = MatchText(word.pieces, 0, word.pieces.size());
    if (typed.find_first_of("?*") == std::string::npos) return std::nullopt;
    return AfterWildcards(word, directory, entries);
  }

  void AddCandidates(std::string& out, const CompletionAnswer& answer) const override {
    for (const CompletionCandidate& candidate : answer.candidates) AddField(out, candidate.insert);
  }
};

}  // namespace

const Shell& Fish() {
  static const FishShell shell;
  return shell;
}

}  // namespace digest
