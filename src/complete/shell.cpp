#include "complete/shell.h"

namespace digest {

std::optional<std::vector<CompletionCandidate>> Shell::OwnMatches(const CursorWord&,
                                                                  const std::string&,
                                                                  const std::vector<Entry>&) const {
  return std::nullopt;
}

void Shell::Finish(const CursorWord&, CompletionAnswer&) const {}

void Shell::AfterOption(const std::string& option, const CompletionRequest& request,
                        CompletionAnswer& answer) const {
  // Names listed as they are stand alone.
  if (request.names) return;
  for (CompletionCandidate& candidate : answer.candidates) {
    candidate.insert = option + candidate.insert;
  }
}

const Shell& ShellOf(Dialect dialect) {
  switch (dialect) {
    case Dialect::kBash: return Bash();
    case Dialect::kZsh: return Zsh();
    case Dialect::kFish: break;
  }
  return Fish();
}

}  // namespace digest
