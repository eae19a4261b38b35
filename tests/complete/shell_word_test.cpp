// Typed words read as bash, zsh and fish read them, and bash's quoting read
// back by bash itself.
#include "complete/shell_word.h"

#include <gtest/gtest.h>
#include <regex.h>

#include <string>
#include <vector>

#include "support/process.h"
#include "support/shells.h"

namespace digest {
namespace {

using testing::Dialect;

// The pieces of a word in short: "T:value" text, "V:name" variable,
// "~:user" tilde; then "open '" or "open \"" for a quote left open.
std::string Summary(const ShellWord& word) {
  switch (word.status) {
    case ShellWord::kBeingTyped: return "being typed";
    case ShellWord::kUnsafe: return "unsafe";
    case ShellWord::kRead: break;
  }
  std::string summary;
  for (const WordPiece& piece : word.pieces) {
    if (!summary.empty()) summary += " ";
    summary += piece.kind == WordPiece::kText       ? "T:"
               : piece.kind == WordPiece::kVariable ? "V:"
                                                    : "~:";
    summary += piece.value;
  }
  if (word.open == ShellQuote::kSingle) summary += " open '";
  if (word.open == ShellQuote::kDouble) summary += " open \"";
  return summary;
}

struct Case {
  std::string typed;
  std::string bash;  // zsh reads these words as bash does
  std::string fish;
};

const Case kCases[] = {
    {"plain", "T:plain", "T:plain"},
    {"x\\[1\\].txt", "T:x[1].txt", "T:x[1].txt"},
    {"'x[1'.txt", "T:x[1 T:.txt", "T:x[1 T:.txt"},
    {"\"a b\"c", "T:a b T:c", "T:a b T:c"},
    {"back\\\\s", "T:back\\s", "T:back\\s"},
    {"\\sha256sum", "T:sha256sum", "T:sha256sum"},  // fish: \s is an s
    {"a\\nb", "T:anb", "unsafe"},                   // fish: \n is a newline
    {"''sha256sum", "T:sha256sum", "T:sha256sum"},
    {"'it'\\''s'", "T:it T:' T:s", "T:it T:' T:s"},
    {"'a\\'b'", "T:a\\ T:b open '", "T:a'b"},  // fish takes \' inside single quotes
    {"\"a\\$b\\\\c\\d\"", "T:a$b\\c\\d", "T:a$b\\c\\d"},
    {"'open", "T:open open '", "T:open open '"},
    {"\"open", "T:open open \"", "T:open open \""},
    {"~/x", "~: T:/x", "~: T:/x"},
    {"~root/x", "~:root T:/x", "~:root T:/x"},
    {"~+/x", "~:+ T:/x", "T:~+/x"},
    {"a~/x", "T:a~/x", "T:a~/x"},
    {"'~'/x", "T:~ T:/x", "T:~ T:/x"},
    {"~", "being typed", "being typed"},
    {"~ro", "being typed", "being typed"},
    {"$HOME/x", "V:HOME T:/x", "V:HOME T:/x"},
    {"\"$HOME\"/x", "V:HOME T:/x", "V:HOME T:/x"},
    {"${HOME}/x", "V:HOME T:/x", "unsafe"},  // fish: brace expansion
    {"$HOME", "being typed", "being typed"},
    {"${HO", "being typed", "unsafe"},
    {"$", "being typed", "being typed"},
    {"a$/b", "T:a$/b", "unsafe"},
    {"$HOME[1]/x", "V:HOME T:[1]/x", "unsafe"},
    {"$(touch ran)/", "unsafe", "unsafe"},
    {"`touch`/", "unsafe", "T:`touch`/"},
    {"${HOME:-$(touch ran)}/", "unsafe", "unsafe"},
    {"$'a\\nb'", "unsafe", "unsafe"},
    {"$1/x", "unsafe", "unsafe"},
    {"(touch)/", "unsafe", "unsafe"},
    {"x\\(y\\)", "T:x(y)", "T:x(y)"},
    {"q\\?", "T:q?", "T:q?"},
    {"q?", "T:q?", "unsafe"},  // fish: a wildcard
    {"'q?'", "T:q?", "T:q?"},
    {"a\\nb", "T:anb", "unsafe"},  // fish: a newline
    {"line\\\ncontinued", "T:linecontinued", "T:linecontinued"},
};

// What the shell itself makes of `typed`, its open quote closed, with no
// file-name generation (a wildcard is read as the name it spells).
std::string ShellsOwnReading(Dialect dialect, const std::string& typed, ShellQuote open) {
  const char* shell = dialect == Dialect::kBash  ? "bash"
                      : dialect == Dialect::kZsh ? "zsh"
                                                 : "fish";
  const char* no_globbing = dialect == Dialect::kBash  ? "set -f; "
                            : dialect == Dialect::kZsh ? "setopt noglob; "
                                                       : "";
  testing::Invocation run;
  run.executable = std::string("/usr/bin/") + shell;
  run.argv = {shell, "-c",
              std::string(no_globbing) + "printf %s " + typed +
                  (open == ShellQuote::kSingle   ? "'"
                   : open == ShellQuote::kDouble ? "\""
                                                 : "")};
  return testing::Run(run).out;
}

TEST(ShellWordTest, WordsAsEachShellReadsThem) {
  for (const Case& c : kCases) {
    for (const Dialect dialect : {Dialect::kBash, Dialect::kZsh, Dialect::kFish}) {
      const ShellWord word = ReadShellWord(testing::SyntaxOf(dialect), c.typed);
      EXPECT_EQ(Summary(word), dialect == Dialect::kFish ? c.fish : c.bash)
          << static_cast<int>(dialect) << ": " << c.typed;
      // Where it is text alone, the shell itself reads the same.
      if (word.status != ShellWord::kRead) continue;
      std::string value;
      bool text = true;
      for (const WordPiece& piece : word.pieces) {
        text = text && piece.kind == WordPiece::kText;
        value += piece.value;
      }
      if (text) {
        EXPECT_EQ(ShellsOwnReading(dialect, c.typed, word.open), value)
            << static_cast<int>(dialect) << ": " << c.typed;
      }
    }
  }
}

// zsh gives the word inside an open quote without the quote; a ~ after
// "-install=" stays text where asked.
TEST(ShellWordTest, WordsThatStartInsideAQuote) {
  EXPECT_EQ(
      Summary(ReadShellWord(testing::SyntaxOf(Dialect::kZsh), "a$b", {ShellQuote::kSingle, true})),
      "T:a$b open '");
  EXPECT_EQ(Summary(ReadShellWord(testing::SyntaxOf(Dialect::kZsh), "$b\\c",
                                  {ShellQuote::kDouble, true})),
            "V:b T:\\c open \"");
  EXPECT_EQ(
      Summary(ReadShellWord(testing::SyntaxOf(Dialect::kBash), "~/x", {ShellQuote::kNone, false})),
      "T:~/x");
}

// Where each piece stands in the typed word.
TEST(ShellWordTest, PiecesKnowWhereTheyStand) {
  const ShellWord word = ReadShellWord(testing::SyntaxOf(Dialect::kBash), "~/a\\ b$HOME'c'");
  ASSERT_EQ(word.pieces.size(), 4u);
  const std::pair<std::size_t, std::size_t> expected[] = {{0, 1}, {1, 6}, {6, 11}, {12, 13}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(word.pieces[i].begin, expected[i].first) << i;
    EXPECT_EQ(word.pieces[i].end, expected[i].second) << i;
  }
  EXPECT_EQ(word.pieces[3].quote, ShellQuote::kSingle);
}

TEST(ShellWordTest, CommandLinesCutIntoWords) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(SplitCommandLine(testing::SyntaxOf(Dialect::kBash), "md5sum  'a b' c\\ d "),
            (Words{"md5sum", "'a b'", "c\\ d", ""}));
  EXPECT_EQ(SplitCommandLine(testing::SyntaxOf(Dialect::kBash), "md5sum \"x y"),
            (Words{"md5sum", "\"x y"}));
  EXPECT_EQ(SplitCommandLine(testing::SyntaxOf(Dialect::kBash), "a 'b\\' c"),
            (Words{"a", "'b\\'", "c"}));
  EXPECT_EQ(SplitCommandLine(testing::SyntaxOf(Dialect::kFish), "a 'b\\' c"),
            (Words{"a", "'b\\' c"}));
  EXPECT_EQ(SplitCommandLine(testing::SyntaxOf(Dialect::kFish), ""), (Words{""}));
  // What a command substitution holds is no word of its own.
  EXPECT_EQ(
      SplitCommandLine(testing::SyntaxOf(Dialect::kBash), "md5sum $(touch ran)/ `a b` ${x:-a b}"),
      (Words{"md5sum", "$(touch ran)/", "`a b`", "${x:-a b}"}));
  EXPECT_EQ(SplitCommandLine(testing::SyntaxOf(Dialect::kFish), "md5sum (touch ran)/ \"$(a b)\""),
            (Words{"md5sum", "(touch ran)/", "\"$(a b)\""}));
}

// The adapters pass the variables that a line names by the rule for a name
// in variables.def: each shell's reader takes those names, and no other.
TEST(ShellWordTest, VariableNamesAsTheAdaptersFindThem) {
  constexpr const char* kRule =
#define DIGEST_VARIABLE_NAME(rule) rule
#define DIGEST_VARIABLE(name, tilde)
#include "complete/variables.def"
#undef DIGEST_VARIABLE
#undef DIGEST_VARIABLE_NAME
      ;
  regex_t rule;
  ASSERT_EQ(regcomp(&rule, ("^" + std::string(kRule) + "$").c_str(), REG_EXTENDED | REG_NOSUB), 0);
  for (const Dialect dialect : {Dialect::kBash, Dialect::kZsh, Dialect::kFish}) {
    // No command line holds a NUL.
    for (int byte = 1; byte < 256; ++byte) {
      const char c = static_cast<char>(byte);
      for (const std::string& name : {std::string(1, c), "a" + std::string(1, c)}) {
        const ShellWord word = ReadShellWord(testing::SyntaxOf(dialect), "$" + name + "/");
        const bool read = !word.pieces.empty() && word.pieces[0].kind == WordPiece::kVariable &&
                          word.pieces[0].value == name;
        EXPECT_EQ(read, regexec(&rule, name.c_str(), 0, nullptr, 0) == 0)
            << static_cast<int>(dialect) << ": byte " << byte << " in " << name.size();
      }
    }
  }
  regfree(&rule);
}

}  // namespace
}  // namespace digest
