#include "complete/bash.h"

#include "complete/shell.h"

namespace digest {
namespace {

// Bytes that bash reads as themselves wherever they stand in a bare word
// ("#" would begin a comment at a word's start).
bool PlainInBash(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("_-+.,/:@%").find(c) != std::string_view::npos ||
         static_cast<unsigned char>(c) >= 0x80;
}

class BashShell final : public Shell {
 public:
  const WordSyntax& Syntax() const override {
    static constexpr WordSyntax kSyntax;
    return kSyntax;
  }

  // readline's text, which the completion function gets as its $2, where
  // it ends the word; without it, the whole word.
  std::size_t Replaced(const CompletionRequest& request) const override {
    const std::optional<std::string>& text = request.readline_text;
    return text && request.word.ends_with(*text) ? text->size() : request.word.size();
  }

  bool SplitsVariables() const override { return true; }

  // bash's own rule completes a redirection's file.
  CompletionAnswer::Action ForRedirection() const override { return CompletionAnswer::kShell; }

  std::string Insert(const WordLayout& word, const std::string& text,
                     const std::string& display) const override {
    // A second TAB lists names as they are.
    if (word.names) return display;
    const char next = text.empty() ? '\0' : text[0];
    return word.VerbatimText(next) + QuoteForBash(text, word.quote_after_verbatim);
  }

  void AddCandidates(std::string& out, const CompletionAnswer& answer) const override {
    // A directory goes on with its entries, not with a blank.
    const bool nospace = answer.candidates.size() == 1 && answer.candidates[0].directory;
    AddField(out, nospace ? "nospace" : "space");
    for (const CompletionCandidate& candidate : answer.candidates) AddField(out, candidate.insert);
  }

 protected:
  // Each field ended by \x1e, its own \x1e and \x1f written \x1fr and
  // \x1fu: the adapter splits a command substitution, which cannot hold a
  // NUL, at once, where reading a pipe into an array takes a byte at a time.
  void AddField(std::string& out, std::string_view field) const override {
    for (const char c : field) {
      if (c == '\x1e' || c == '\x1f') {
        out += '\x1f';
        out += c == '\x1e' ? 'r' : 'u';
      } else {
        out += c;
      }
    }
    out += '\x1e';
  }
};

}  // namespace

std::string QuoteForBash(std::string_view value, ShellQuote context) {
  std::string text;
  for (const char c : value) {
    switch (context) {
      case ShellQuote::kSingle:
        text += c == '\'' ? std::string_view("'\\''") : std::string_view(&c, 1);
        break;
      case ShellQuote::kDouble:
        if (c == '!') {
          text += "\"\\!\"";  // history expansion reaches inside double quotes
        } else {
          if (std::string_view("\\$`\"").find(c) != std::string_view::npos) text += '\\';
          text += c;
        }
        break;
      case ShellQuote::kNone:
        if (c == '\n') {
          text += "$'\\n'";  // a backslash before a newline would join lines
        } else {
          if (!PlainInBash(c)) text += '\\';
          text += c;
        }
        break;
    }
  }
  return text;
}

const Shell& Bash() {
  static const BashShell shell;
  return shell;
}

}  // namespace digest
