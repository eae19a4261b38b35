/*
 * Computes what typed words stand for from the tables held in the request. LookUpHomes is the one
 * step that asks HomeOfUser and changes the request; it has to run before the others if a ~user
 * that is no named directory is to resolve. ValueOf then joins the values of a word's pieces, and
 * WordValue reads a whole word and passes its pieces on.
 */
#include "complete/word_value.h"

#include "complete/shell.h"
#include "os/lookup.h"

namespace digest {
namespace {

// The variables that ~, ~+ and ~- stand for.
struct FixedVariable {
  std::string_view name, tilde;
};
// Rows given as DIGEST_VARIABLE_NAME expand to nothing and stay out of the table.
constexpr FixedVariable kFixedVariables[] = {
#define DIGEST_VARIABLE_NAME(rule)
#define DIGEST_VARIABLE(name, tilde) {#name, tilde},
#include "complete/variables.def"
#undef DIGEST_VARIABLE
#undef DIGEST_VARIABLE_NAME
};

// A variable's value: "" where it is unset; nullopt for a fish list.
std::optional<std::string> VariableValue(const CompletionRequest& request,
                                         const std::string& name) {
  // Checked first, so a name that is also in `variables` still gives nullopt.
  if (request.lists.contains(name)) return std::nullopt;
  const auto found = request.variables.find(name);
  return found == request.variables.end() ? std::string() : found->second;
}

}  // namespace

void LookUpHomes(CompletionRequest& request) {
  const auto look_up = [&](std::string_view typed, WordContext context) {
    // Binding to the member keeps the temporary word alive for the whole loop.
    for (const WordPiece& piece : ReadShellWord(request.shell->Syntax(), typed, context).pieces) {
      if (piece.kind != WordPiece::kTilde || piece.value.empty() || piece.value == "+" ||
          piece.value == "-" || request.homes.contains(piece.value)) {
        continue;
      }
      // A failed lookup stores nothing, which TildeValue later reports as nullopt.
      if (std::optional<std::string> home = HomeOfUser(piece.value)) {
        request.homes.emplace(piece.value, std::move(*home));
      }
    }
  };
  for (const std::string& word : request.words) look_up(word, {});
  // The cursor's word may begin inside an open quote, where a ~ does not expand.
  look_up(request.word, {request.quote, true});
}

std::optional<std::string> TildeValue(const CompletionRequest& request, const std::string& user) {
  for (const FixedVariable& fixed : kFixedVariables) {
    if (!fixed.tilde.starts_with('~') || fixed.tilde.substr(1) != user) continue;
    const auto found = request.variables.find(std::string(fixed.name));
    // An unset variable ends the search; named directories and homes are not tried.
    if (found == request.variables.end()) return std::nullopt;
    return found->second;
  }
  // A named directory wins over a user of the same name.
  const auto named = request.named_directories.find(user);
  if (named != request.named_directories.end()) return named->second;
  const auto home = request.homes.find(user);
  if (home == request.homes.end()) return std::nullopt;
  return home->second;
}

std::optional<std::string> ValueOf(const CompletionRequest& request,
                                   const std::vector<WordPiece>& pieces, std::size_t first,
                                   std::size_t last) {
  std::string value;
  for (std::size_t i = first; i < last; ++i) {
    const WordPiece& piece = pieces[i];
    switch (piece.kind) {
      case WordPiece::kText: value += piece.value; break;
      case WordPiece::kVariable: {
        const std::optional<std::string> variable = VariableValue(request, piece.value);
        // One list makes the whole range unknown, whereas an unset variable adds nothing: $UNSET/x
        // gives /x.
        if (!variable) return std::nullopt;
        value += *variable;
        break;
      }
      // An unresolved tilde keeps its spelling, so ~nosuch/x stays ~nosuch/x.
      case WordPiece::kTilde: value += TildeValue(request, piece.value).value_or("~" + piece.value);
    }
  }
  return value;
}

std::optional<std::string> WordValue(const CompletionRequest& request, std::string_view typed) {
  const ShellWord word = ReadShellWord(request.shell->Syntax(), typed);
  // The pieces of a word cut short cover only its beginning, so their value would be incomplete.
  if (word.status != ShellWord::kRead) return std::nullopt;
  return ValueOf(request, word.pieces, 0, word.pieces.size());
}

}  // namespace digest
