// Words of a command line as a shell reads them: quotes and escapes, and
// the expansions that completion may read (~, ~user, $NAME, ${NAME}), by
// the rules of a shell's syntax (each shell's file states its own). Nothing
// is run: a word that holds anything else that expands (a command
// substitution, ${...} with more than a name) is marked unsafe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace digest {

// The quote that a part of a word stands in.
enum class ShellQuote { kNone, kSingle, kDouble };

// One part of a word as typed.
struct WordPiece {
  enum Kind {
    kText,      // `value`: the text, quotes and escapes removed
    kVariable,  // `value`: the variable's name
    kTilde,     // a leading ~ (`value` empty), ~user, ~+ or ~- (`value` user, "+" or "-")
  } kind;
  std::size_t begin;  // the bytes [begin, end) of the typed word
  std::size_t end;
  std::string value;
  ShellQuote quote;  // kText, kVariable: the quote it stands in
};

struct ShellWord {
  enum Status {
    kRead,
    kBeingTyped,  // ends in a variable or user name not yet finished
    kUnsafe,      // holds what only running it would tell, or a shell's wildcard
  } status = kRead;
  std::vector<WordPiece> pieces;
  ShellQuote open = ShellQuote::kNone;  // the quote still open at its end
  bool open_escape = false;             // it ends in a backslash that escapes what comes next
};

// What tells one shell's words from another's.
struct WordSyntax {
  bool tilde_directories = true;   // ~+ and ~- name the working directories
  bool backquotes = true;          // `...` runs a command, inside double quotes too
  bool braced_variables = true;    // ${NAME}
  bool indexed_variables = false;  // $NAME[...] indexes a list
  bool literal_dollar = true;      // a $ before what names nothing stays itself
  // Outside quotes, what begins a subshell, a wildcard or a brace expansion.
  std::string_view unquoted_unsafe = "()";
  // What a backslash escapes inside single quotes, and inside double quotes.
  std::string_view single_quote_escapes = "";
  std::string_view double_quote_escapes = "\"\\$`";
  // Outside quotes, what after a backslash makes another character (\n, \x41).
  std::string_view unsafe_escapes = "";
};

// How a word is read: where it starts (zsh gives the word inside an open
// quote without the quote), and whether a leading ~ expands (not after
// "-install=": no shell expands a ~ there).
struct WordContext {
  ShellQuote start = ShellQuote::kNone;
  bool tilde = true;
};

// Whether `c` may stand in a variable's name (whose first is no digit), in
// each of the shells.
bool IsNameChar(char c);

// Reads `typed` as a word of `syntax`.
ShellWord ReadShellWord(const WordSyntax& syntax, std::string_view typed, WordContext context = {});

// Cuts the command line `line` (one command, up to the cursor) into its
// words as typed, as a shell of `syntax` does: at blanks outside quotes. The
// last is the word under the cursor, empty when the line ends in a blank.
std::vector<std::string> SplitCommandLine(const WordSyntax& syntax, std::string_view line);

}  // namespace digest
