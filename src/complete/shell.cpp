/*
 * Supplies the behaviour a shell gets unless it overrides it, and the frame of the written answer.
 * Render puts the action first and leaves the candidates' layout to the shell's AddCandidates.
 */
#include "complete/shell.h"

namespace digest {

// A returned list must not be empty: ParseArguments takes its last word as the one under the
// cursor without checking.
std::optional<std::vector<std::string>> Shell::ReadWords(std::span<char* const> given) const {
  if (given.size() != 1) return std::nullopt;
  return SplitCommandLine(Syntax(), given[0]);
}

std::size_t Shell::Replaced(const CompletionRequest& request) const { return request.word.size(); }

// nullopt means the shell has no matching of its own here, unlike an empty list, which says that
// its matching found nothing.
std::optional<std::vector<CompletionCandidate>> Shell::OwnMatches(const WordLayout&,
                                                                  const std::string&,
                                                                  const std::vector<Entry>&) const {
  return std::nullopt;
}

void Shell::Finish(const WordLayout&, CompletionAnswer&) const {}

void Shell::AfterOption(const std::string& option, const CompletionRequest& request,
                        CompletionAnswer& answer) const {
  // Names listed as they are stand alone.
  if (request.names) return;
  for (CompletionCandidate& candidate : answer.candidates) {
    // Only the inserted text gains the option, as in "-install=src/"; the displayed name stays
    // bare.
    candidate.insert = option + candidate.insert;
  }
}

std::string Shell::Render(const CompletionAnswer& answer) const {
  std::string out;
  switch (answer.action) {
    case CompletionAnswer::kElsewhere: AddField(out, "elsewhere"); return out;
    case CompletionAnswer::kShell: AddField(out, "shell"); return out;
    case CompletionAnswer::kNothing: AddField(out, "nothing"); return out;
    case CompletionAnswer::kCandidates: AddField(out, "complete"); break;
  }
  AddCandidates(out, answer);
  return out;
}

// The NUL ends a field rather than separating two, so an empty field still shows.
void Shell::AddField(std::string& out, std::string_view field) const {
  out += field;
  out += '\0';
}

const Shell* ShellNamed(std::string_view name) {
  if (name == "bash") return &Bash();
  if (name == "zsh") return &Zsh();
  if (name == "fish") return &Fish();
  return nullptr;
}

}  // namespace digest
