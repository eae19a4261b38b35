// zsh's reading, a POSIX shell's as bash's is, and its adapter's words, one
// argument each; its writing: compadd quotes each candidate itself, after a
// text it keeps before all of them (its ignored prefix), and the adapter
// reads the files and the directories as two slices of the answer.
#include <string>

#include "complete/shell.h"

namespace digest {
namespace {

class ZshShell final : public Shell {
 public:
  const WordSyntax& Syntax() const override {
    static constexpr WordSyntax kSyntax;
    return kSyntax;
  }

  // The words before the cursor's, then $PREFIX.
  std::optional<std::vector<std::string>> ReadWords(std::span<char* const> given) const override {
    std::vector<std::string> words(given.begin(), given.end());
    if (words.empty()) words.emplace_back();
    return words;
  }

  bool SplitsVariables() const override { return true; }

  std::string Insert(const WordLayout&, const std::string& text,
                     const std::string&) const override {
    return text;
  }

  // One text is kept before every candidate: ${NAME} where any of them
  // would lengthen a bare $NAME.
  void Finish(const WordLayout& word, CompletionAnswer& answer) const override {
    answer.ignored_prefix = word.VerbatimText('\0');
    for (const CompletionCandidate& candidate : answer.candidates) {
      if (candidate.insert.empty()) continue;
      if (std::string kept = word.VerbatimText(candidate.insert[0]);
          kept != answer.ignored_prefix) {
        answer.ignored_prefix = std::move(kept);
        break;
      }
    }
  }

  void AfterOption(const std::string& option, const CompletionRequest&,
                   CompletionAnswer& answer) const override {
    answer.ignored_prefix = option + answer.ignored_prefix;
  }

  // The kept text, the numbers of files and directories, then the files,
  // their names, the directories, their names: each list a slice.
  void AddCandidates(std::string& out, const CompletionAnswer& answer) const override {
    AddField(out, answer.ignored_prefix);
    std::size_t directories = 0;
    for (const CompletionCandidate& candidate : answer.candidates) {
      directories += candidate.directory;
    }
    AddField(out, std::to_string(answer.candidates.size() - directories));
    AddField(out, std::to_string(directories));
    for (const bool directory : {false, true}) {
      for (const CompletionCandidate& candidate : answer.candidates) {
        if (candidate.directory == directory) AddField(out, candidate.insert);
      }
      for (const CompletionCandidate& candidate : answer.candidates) {
        if (candidate.directory == directory) AddField(out, candidate.display);
      }
    }
  }
};

}  // namespace

const Shell& Zsh() {
  static const ZshShell shell;
  return shell;
}

}  // namespace digest
