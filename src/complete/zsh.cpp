// zsh's writing: compadd quotes each candidate itself, after a text it
// keeps before all of them (its ignored prefix), and the adapter reads the
// files and the directories as two slices of the answer.
#include <string>

#include "complete/cursor_word.h"
#include "complete/shell.h"

namespace digest {
namespace {

class ZshShell final : public Shell {
 public:
  std::size_t Replaced(const CompletionRequest& request) const override {
    return request.word.size();
  }

  bool SplitsVariables() const override { return true; }

  std::string Insert(const CursorWord&, const std::string& text,
                     const std::string&) const override {
    return text;
  }

  // One text is kept before every candidate: ${NAME} where any of them
  // would lengthen a bare $NAME.
  void Finish(const CursorWord& word, CompletionAnswer& answer) const override {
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
