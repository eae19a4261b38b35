/*
 * Breaks typed text into the pieces and words of a shell, taking each difference between shells
 * from the WordSyntax passed in. A Reader walks one word from left to right: first a leading
 * tilde, then one step at a time, each step consuming bytes or setting a status that ends the
 * walk. Literal characters gather in a buffer that becomes a piece when the quote changes, a
 * variable begins or the walk ends. SplitCommandLine scans on its own and leaves quotes and
 * backslashes in its words, so they can still be read as typed words.
 */
#include "complete/shell_word.h"

namespace digest {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUserChar(char c) { return IsNameChar(c) || c == '.' || c == '-'; }

// Good for one Read: position, buffer and status are not reset. The syntax and the typed text are
// not copied and must outlive it.
class Reader {
 public:
  Reader(const WordSyntax& syntax, std::string_view typed, WordContext context)
      : syntax_(syntax), typed_(typed), context_(context), quote_(context.start) {}

  ShellWord Read() {
    ReadTilde();
    while (pos_ < typed_.size() && word_.status == ShellWord::kRead) Step();
    // Text gathered before an early stop is kept too, so an unsafe or unfinished word still has
    // the pieces that precede the stop.
    Flush();
    word_.open = quote_;
    return word_;
  }

 private:
  // A leading ~, ~user, ~+ or ~- up to the first "/": the shell puts the
  // directory in its place. Without a "/" yet, a user's name may still be
  // being typed.
  void ReadTilde() {
    if (!context_.tilde || quote_ != ShellQuote::kNone || !typed_.starts_with('~')) return;
    const std::size_t slash = typed_.find('/');
    // For ~bob/x the slash is at 4, so the name is the 3 bytes after the tilde.
    const std::string_view name =
        typed_.substr(1, (slash == std::string_view::npos ? typed_.size() : slash) - 1);
    bool is_name = name.empty() || name == "+" || name == "-";
    if (!is_name && name.front() != '-') {
      is_name = true;
      for (const char c : name) is_name = is_name && IsUserChar(c);
    }
    if (!syntax_.tilde_directories && (name == "+" || name == "-")) is_name = false;
    // Nothing is consumed here, so Step reads the tilde like other characters.
    if (!is_name) return;
    if (slash == std::string_view::npos) {
      word_.status = ShellWord::kBeingTyped;
      return;
    }
    // The piece ends before the slash, which begins the text that follows.
    word_.pieces.push_back({WordPiece::kTilde, 0, slash, std::string(name), ShellQuote::kNone});
    pos_ = slash;
  }

  void Step() {
    const char c = typed_[pos_];
    // Single quotes come first because a backslash, $ or backquote has no general meaning inside
    // them.
    if (quote_ == ShellQuote::kSingle) return StepInSingleQuotes(c);
    if (c == '\\') return Escape();
    if (c == '\'' && quote_ == ShellQuote::kNone) return Open(ShellQuote::kSingle);
    if (c == '"')
      return Open(quote_ == ShellQuote::kDouble ? ShellQuote::kNone : ShellQuote::kDouble);
    if (c == '$') return Dollar();
    if (quote_ == ShellQuote::kNone && syntax_.unquoted_unsafe.find(c) != std::string_view::npos) {
      return Unsafe();
    }
    if (c == '`' && syntax_.backquotes) return Unsafe();
    Take(c, 1);
  }

  void StepInSingleQuotes(char c) {
    if (c == '\'') return Open(ShellQuote::kNone);
    // With no listed escapes the backslash is plain text, and a quote after it closes the string.
    if (c == '\\' && pos_ + 1 < typed_.size() &&
        syntax_.single_quote_escapes.find(typed_[pos_ + 1]) != std::string_view::npos) {
      return Take(typed_[pos_ + 1], 2);
    }
    Take(c, 1);
  }

  void Escape() {
    if (pos_ + 1 == typed_.size()) {
      // An escape still being typed escapes nothing yet.
      word_.open_escape = true;
      ++pos_;
      return;
    }
    const char next = typed_[pos_ + 1];
    // Both bytes drop out of the value, but a text piece already begun still spans them, so a
    // piece's range can be longer than its value.
    if (next == '\n') {  // a line continued
      pos_ += 2;
      return;
    }
    if (quote_ == ShellQuote::kDouble) {
      if (syntax_.double_quote_escapes.find(next) != std::string_view::npos) return Take(next, 2);
      // Only the backslash is taken; the next step reads the character after it.
      return Take('\\', 1);
    }
    if (syntax_.unsafe_escapes.find(next) != std::string_view::npos) return Unsafe();
    Take(next, 2);
  }

  void Dollar() {
    const std::string_view rest = typed_.substr(pos_ + 1);
    if (rest.empty()) return BeingTyped();
    if (IsAsciiLetter(rest[0]) || rest[0] == '_') {
      std::size_t length = 1;
      while (length < rest.size() && IsNameChar(rest[length])) ++length;
      // A name that reaches the end may still grow: $HO could become $HOME.
      if (length == rest.size()) return BeingTyped();
      if (syntax_.indexed_variables && rest[length] == '[') return Unsafe();
      return Variable(rest.substr(0, length), 1 + length);
    }
    if (syntax_.braced_variables && rest.starts_with('{')) {
      // The count includes the brace: ${HOME}/x gives 5, hence a name of 4 bytes and a typed
      // length of 7.
      std::size_t length = 1;
      while (length < rest.size() && IsNameChar(rest[length])) ++length;
      const bool named = length > 1 && !IsAsciiDigit(rest[1]);
      // ${ and ${HO may still be finished, whereas ${1 falls through to unsafe.
      if (length == rest.size() && (named || length == 1)) return BeingTyped();
      if (!named || rest[length] != '}') return Unsafe();
      return Variable(rest.substr(1, length - 1), 2 + length);
    }
    if (!syntax_.literal_dollar) return Unsafe();
    // $(...), $((...)), $[...], $1, $@, $$..., and outside quotes $'...'
    // and $"...".
    const std::string_view special = "({[0123456789@*#?$!-";
    // Inside double quotes a following quote is no special form: in "a$" the $ is text and the
    // quote closes the string.
    if (special.find(rest[0]) != std::string_view::npos ||
        (quote_ == ShellQuote::kNone && (rest[0] == '\'' || rest[0] == '"'))) {
      return Unsafe();
    }
    Take('$', 1);
  }

  void Variable(std::string_view name, std::size_t typed_length) {
    Flush();
    word_.pieces.push_back(
        {WordPiece::kVariable, pos_, pos_ + typed_length, std::string(name), quote_});
    pos_ += typed_length;
  }

  void Open(ShellQuote quote) {
    // Must precede the change of quote_, since Flush stamps the text with the quote it was read
    // in. An empty pair of quotes leaves no piece.
    Flush();
    quote_ = quote;
    ++pos_;
  }

  // `c` is what the shell reads and `typed_length` the bytes it took: an escaped blank adds one
  // character and moves two bytes, and a piece begun by it starts at the backslash.
  void Take(char c, std::size_t typed_length) {
    if (text_.empty()) text_begin_ = pos_;
    text_ += c;
    pos_ += typed_length;
  }

  // The piece ends at pos_, so callers flush before moving past a quote or variable.
  void Flush() {
    if (text_.empty()) return;
    word_.pieces.push_back({WordPiece::kText, text_begin_, pos_, std::move(text_), quote_});
    text_.clear();
  }

  void BeingTyped() { word_.status = ShellWord::kBeingTyped; }
  void Unsafe() { word_.status = ShellWord::kUnsafe; }

  const WordSyntax& syntax_;
  std::string_view typed_;
  WordContext context_;
  ShellWord word_;
  ShellQuote quote_;
  std::size_t pos_ = 0;
  std::string text_;
  std::size_t text_begin_ = 0;
};

}  // namespace

bool IsNameChar(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_'; }

ShellWord ReadShellWord(const WordSyntax& syntax, std::string_view typed, WordContext context) {
  return Reader(syntax, typed, context).Read();
}

std::vector<std::string> SplitCommandLine(const WordSyntax& syntax, std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  ShellQuote quote = ShellQuote::kNone;
  // A command substitution, ${...} or `...` is one word with what holds it,
  // blanks and all (a (...) too: fish's command substitution, and to be safe).
  int depth = 0;
  bool backquote = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const bool nested = depth > 0 || backquote;
    if (quote == ShellQuote::kNone && !nested && (c == ' ' || c == '\t' || c == '\n')) {
      // A run of blanks adds no empty words, yet a typed '' counts as a word because its quotes
      // set in_word.
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
      continue;
    }
    in_word = true;
    word += c;
    const bool escapes = quote != ShellQuote::kSingle ||
                         (i + 1 < line.size() &&
                          syntax.single_quote_escapes.find(line[i + 1]) != std::string_view::npos);
    if (c == '\\' && escapes && i + 1 < line.size()) {
      word += line[++i];
    } else if (c == '\'' && quote != ShellQuote::kDouble) {
      quote = quote == ShellQuote::kSingle ? ShellQuote::kNone : ShellQuote::kSingle;
    } else if (c == '"' && quote != ShellQuote::kSingle) {
      quote = quote == ShellQuote::kDouble ? ShellQuote::kNone : ShellQuote::kDouble;
    } else if (quote != ShellQuote::kSingle) {
      if (c == '(' || (c == '{' && i > 0 && line[i - 1] == '$')) ++depth;
      // The check on depth keeps a stray closing bracket from driving it below zero.
      if ((c == ')' || c == '}') && depth > 0) --depth;
      if (c == '`' && syntax.backquotes) backquote = !backquote;
    }
  }
  // Added even when empty, so the result has at least one word, also for an empty line.
  words.push_back(std::move(word));
  return words;
}

}  // namespace digest
