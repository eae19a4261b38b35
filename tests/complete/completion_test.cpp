// The engine's answers from a table: (shell, line up to the cursor, files on
// disk) -> what is inserted. Every candidate is then read back as the shell
// itself reads what it inserts, and that as the program reads its pattern:
// it must name exactly the file offered, and no other.
#include "complete/completion.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "complete/command.h"
#include "complete/shell.h"
#include "complete/shell_word.h"
#include "complete/word_value.h"
#include "digest/file_list.h"
#include "support/process.h"
#include "support/shells.h"
#include "support/temp_dir.h"
#include "text/path.h"
#include "text/pattern.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

using testing::Dialect;

constexpr std::size_t kWholeWord = std::string::npos;

struct Case {
  Dialect dialect;
  std::string line;  // zsh: the words, the last $PREFIX
  std::vector<std::string> inserted;
  std::size_t replaced = kWholeWord;     // bash: bytes at the end that readline replaces
  ShellQuote quote = ShellQuote::kNone;  // zsh: the quote $PREFIX is in
  std::string ignored_prefix = "";       // zsh
  CompletionAnswer::Action action = CompletionAnswer::kCandidates;
};

const char* ShellName(Dialect dialect) {
  return dialect == Dialect::kBash ? "bash" : dialect == Dialect::kZsh ? "zsh" : "fish";
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* directory : {"d[1]", "home", "home/w[1]", "home/bin", "bin", "home/a b"}) {
      dir_.MakeDir(directory);
    }
    for (const char* file :
         {"x[1].txt", "x1.txt", "a*b", "q??", "back\\slash", "with space", "it's", "y!z", "p$x",
          "\xc3\xa9t\xc3\xa9.txt", "new\nline", "~tilde", ".hidden", "UPPER.txt", "d[1]/in[1].txt",
          "home/x[1].txt", "home/w[1]/x[1].txt", "#notes", "home/a b/x[1].txt"}) {
      dir_.WriteFile(file, file);
    }
    // The program as the adapters name it, and a tool name linked to it: a
    // copy where the build tree lies on another file system (a tmpfs /tmp).
    testing::PlaceExecutable(dir_ / "bin/digest");
    ASSERT_EQ(link((dir_ / "bin/digest").c_str(), (dir_ / "bin/md5sum").c_str()), 0);
    ASSERT_EQ(getcwd(previous_, sizeof previous_), previous_);
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(previous_), 0); }

  CompletionRequest Request(const Case& c) const {
    CompletionRequest request;
    request.shell = &testing::ShellFor(c.dialect);
    std::vector<std::string> words = SplitCommandLine(testing::SyntaxOf(c.dialect), c.line);
    request.word = words.back();
    words.pop_back();
    request.words = words;
    if (c.replaced != kWholeWord) {
      request.readline_text = request.word.substr(request.word.size() - c.replaced);
    }
    request.quote = c.quote;
    request.program = dir_ / "bin/digest";
    request.variables = Environment();
    return request;
  }

  // The variables the shells have, as the adapters pass them.
  std::map<std::string, std::string> Environment() const {
    return {{"HOME", dir_ / "home"},
            {"PATH", dir_ / "bin"},
            {"W", dir_ / "home/w[1]"},
            {"D", dir_ / "home/"},
            {"S", dir_ / "home/a b"}};
  }

  // What `shell` makes of `typed`, a word: with these variables, no file
  // name generation, its quote closed.
  std::string ShellReads(Dialect dialect, const std::string& typed, ShellQuote open) const {
    const char* shell = ShellName(dialect);
    std::string script = dialect == Dialect::kBash  ? "set -f; "
                         : dialect == Dialect::kZsh ? "setopt noglob; "
                                                    : "";
    script += "printf %s " + typed +
              (open == ShellQuote::kSingle   ? "'"
               : open == ShellQuote::kDouble ? "\""
                                             : "");
    testing::Invocation run;
    run.executable = std::string("/usr/bin/") + shell;
    run.argv = {shell, "-c", script};
    for (const auto& [name, value] : Environment()) run.environment.push_back({name, value});
    return testing::Run(run).out;
  }

  // What the program reads after the shell inserted `candidate` for the
  // word of `c`.
  std::string ValueAfterInsertion(const Case& c, const CompletionRequest& request,
                                  const CompletionCandidate& candidate) const {
    const std::string& word = request.word;
    switch (c.dialect) {
      case Dialect::kBash: {
        // readline replaces its text, and closes the quote it opened.
        const std::string stays = word.substr(0, word.size() - request.shell->Replaced(request));
        return ShellReads(c.dialect, stays + candidate.insert,
                          ReadShellWord(testing::SyntaxOf(c.dialect), stays).open);
      }
      case Dialect::kZsh: {
        // compadd quotes the candidate itself, after the kept text.
        const std::string open = c.quote == ShellQuote::kSingle   ? "'"
                                 : c.quote == ShellQuote::kDouble ? "\""
                                                                  : "";
        return (c.ignored_prefix.empty()
                    ? ""
                    : ShellReads(c.dialect, open + c.ignored_prefix, c.quote)) +
               candidate.insert;
      }
      case Dialect::kFish: {
        // fish adds to what was typed the rest of a candidate that begins
        // with it, as fish matches (? and * wildcards), and otherwise puts
        // the candidate in its place.
        const ShellWord typed = ReadShellWord(testing::SyntaxOf(c.dialect), word);
        std::string match;
        for (const WordPiece& piece : typed.pieces) {
          match += piece.kind == WordPiece::kText       ? piece.value
                   : piece.kind == WordPiece::kVariable ? "$" + piece.value
                                                        : "~" + piece.value;
        }
        const bool wild = match.find_first_of("?*") != std::string::npos;
        if (!wild && !candidate.insert.starts_with(match)) return candidate.insert;
        const std::size_t matched = match.ends_with('*') ? candidate.insert.size() : match.size();
        return ShellReads(c.dialect, word, typed.open) + candidate.insert.substr(matched);
      }
    }
    return "";
  }

  testing::TempDir dir_;
  char previous_[4096];
};

const Case kCases[] = {
    // Names with pattern characters, bare and inside quotes; typed
    // escapes read as the shell reads them.
    {Dialect::kBash, "bin/md5sum x", {"x1.txt", "x\\\\\\[1\\].txt"}, 1},
    {Dialect::kBash, "bin/md5sum x\\[", {"x\\\\\\[1\\].txt"}, 3},
    {Dialect::kBash, "bin/md5sum 'x[", {"x\\[1].txt"}, 2},
    {Dialect::kBash, "bin/md5sum \"x[", {"x\\\\[1].txt"}, 2},
    {Dialect::kBash, "bin/md5sum back\\\\s", {"back\\\\\\\\slash"}, 7},
    {Dialect::kBash, "bin/md5sum 'back\\s", {"back\\\\slash"}, 6},
    {Dialect::kBash, "bin/md5sum a", {"a\\\\\\*b"}, 1},
    {Dialect::kBash, "bin/md5sum q", {"q\\\\\\?\\\\\\?"}, 1},
    {Dialect::kBash, "bin/md5sum w", {"with\\ space"}, 1},
    {Dialect::kBash, "bin/md5sum 'i", {"it'\\''s"}, 1},
    {Dialect::kBash, "bin/md5sum y", {"y\\!z"}, 1},
    {Dialect::kBash, "bin/md5sum \"y", {"y\"\\!\"z"}, 1},
    {Dialect::kBash, "bin/md5sum p", {"p\\$x"}, 1},
    {Dialect::kBash, "bin/md5sum ne", {"new$'\\n'line"}, 2},
    {Dialect::kBash, "bin/md5sum \xc3\xa9", {"\xc3\xa9t\xc3\xa9.txt"}, 2},
    {Dialect::kBash, "bin/md5sum ~t", {}, 2, ShellQuote::kNone, "", CompletionAnswer::kShell},
    {Dialect::kBash, "bin/md5sum \\~t", {"\\~tilde"}, 3},
    {Dialect::kBash, "bin/md5sum .", {".hidden"}, 1},
    {Dialect::kBash, "bin/md5sum d", {"d\\\\\\[1\\]/"}, 1},
    {Dialect::kBash, "bin/md5sum d\\\\\\[1\\]/", {"d\\\\\\[1\\]/in\\\\\\[1\\].txt"}, 9},
    // What the shell expands stays as typed, unless the program would read
    // a pattern in it, or the shell split it.
    {Dialect::kBash, "bin/md5sum ~/x", {"~/x\\\\\\[1\\].txt"}, 3},
    {Dialect::kBash, "bin/md5sum $HOME/x", {"$HOME/x\\\\\\[1\\].txt"}, 7},
    {Dialect::kBash, "bin/md5sum ${HOME}/x", {"${HOME}/x\\\\\\[1\\].txt"}, 9},
    {Dialect::kBash, "bin/md5sum \"$HOME\"/x", {"\"$HOME\"/x\\\\\\[1\\].txt"}, 9},
    {Dialect::kBash, "bin/md5sum $W/x", {"WRITTEN OUT"}, 4},
    {Dialect::kBash, "bin/md5sum $D\\x", {"${D}x\\\\\\[1\\].txt"}, 4},
    {Dialect::kBash, "bin/md5sum $S/x", {"WRITTEN OUT"}, 4},  // split by the shell
    // The installer's directory, as it is.
    {Dialect::kBash, "bin/md5sum -install ~/b", {"~/bin/"}, 3},
    {Dialect::kBash, "bin/md5sum -install=~/b", {"WRITTEN OUT"}, 3},
    {Dialect::kBash, "bin/md5sum --install=", {"bin/", "d\\[1\\]/", "home/"}, 0},
    // Options and tool names.
    {Dialect::kBash, "bin/md5sum --ins", {"--install"}, 5},
    {Dialect::kBash, "bin/md5sum -h", {"-help", "-h"}, 2},
    {Dialect::kBash, "bin/md5sum -- -", {}, 1},
    // The line read as the program reads its options: nothing where the run
    // ends at them, prints the banner alone, installs, or names no tool.
    {Dialect::kBash, "bin/digest md5sum x", {"x1.txt", "x\\\\\\[1\\].txt"}, 1},
    {Dialect::kBash, "bin/digest -- md5sum x", {"x1.txt", "x\\\\\\[1\\].txt"}, 1},
    {Dialect::kBash, "bin/digest sha3sum2", {"sha3sum224", "sha3sum256"}, 8},
    {Dialect::kBash, "bin/digest -install b", {"bin/"}, 1},
    {Dialect::kBash,
     "bin/digest -bogus md5sum x",
     {},
     1,
     ShellQuote::kNone,
     "",
     CompletionAnswer::kNothing},
    {Dialect::kBash,
     "bin/digest -h md5sum x",
     {},
     1,
     ShellQuote::kNone,
     "",
     CompletionAnswer::kNothing},
    {Dialect::kBash,
     "bin/digest --author=yes m",
     {},
     1,
     ShellQuote::kNone,
     "",
     CompletionAnswer::kNothing},
    {Dialect::kBash,
     "bin/digest -author md5sum x",
     {},
     1,
     ShellQuote::kNone,
     "",
     CompletionAnswer::kNothing},
    {Dialect::kBash,
     "bin/digest -author m",
     {},
     1,
     ShellQuote::kNone,
     "",
     CompletionAnswer::kNothing},
    {Dialect::kBash,
     "bin/digest -install bin md5sum x",
     {},
     1,
     ShellQuote::kNone,
     "",
     CompletionAnswer::kNothing},
    {Dialect::kBash,
     "bin/digest bogus x",
     {},
     1,
     ShellQuote::kNone,
     "",
     CompletionAnswer::kNothing},
    // The command quoted, or behind a wrapper that runs the rest of the line.
    {Dialect::kBash, "\"bin/md5sum\" x\\[", {"x\\\\\\[1\\].txt"}, 3},
    {Dialect::kBash, "env bin/md5sum x\\[", {"x\\\\\\[1\\].txt"}, 3},
    {Dialect::kBash, "env -i A=1 -u B -- bin/md5sum x\\[", {"x\\\\\\[1\\].txt"}, 3},
    {Dialect::kBash, "command nice -n 5 bin/md5sum x\\[", {"x\\\\\\[1\\].txt"}, 3},
    {Dialect::kFish, "env bin/md5sum x[", {"x\\[1].txt"}},
    {Dialect::kZsh, "'bin/md5sum' x", {"x1.txt", "x\\[1].txt"}},
    {Dialect::kBash, "env bin/md5", {}, 5, ShellQuote::kNone, "", CompletionAnswer::kElsewhere},
    {Dialect::kBash, "env /bin/true x", {}, 1, ShellQuote::kNone, "", CompletionAnswer::kElsewhere},
    // A name that bash would read as a comment's start.
    {Dialect::kBash, "bin/md5sum \\#n", {"\\#notes"}, 3},
    {Dialect::kZsh, "bin/md5sum x", {"x1.txt", "x\\[1].txt"}},
    {Dialect::kZsh, "bin/md5sum back\\\\s", {"back\\\\slash"}},
    {Dialect::kZsh, "bin/md5sum x[", {"x\\[1].txt"}, kWholeWord, ShellQuote::kSingle},
    {Dialect::kZsh, "bin/md5sum $HOME/x", {"/x\\[1].txt"}, kWholeWord, ShellQuote::kNone, "$HOME"},
    {Dialect::kZsh, "bin/md5sum -install=b", {"bin/"}, kWholeWord, ShellQuote::kNone, "-install="},
    {Dialect::kZsh, "bin/md5sum --in", {"--install"}},
    {Dialect::kFish, "bin/md5sum x[", {"x\\[1].txt"}},
    {Dialect::kFish, "bin/md5sum 'x[", {"x\\[1].txt"}},
    {Dialect::kFish, "bin/md5sum q\\?", {"q?\\?"}},
    {Dialect::kFish, "bin/md5sum 'q?", {"q?\\?"}},
    {Dialect::kFish, "bin/md5sum a\\*", {"a*"}},
    {Dialect::kFish, "bin/md5sum ~/x", {"~/x\\[1].txt"}},
    {Dialect::kFish, "bin/md5sum $HOME/x", {"$HOME/x\\[1].txt"}},
    {Dialect::kFish, "bin/md5sum --ins", {"--install"}},
};

TEST_F(EngineTest, WhatIsInsertedNamesExactlyTheFileOffered) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(ShellName(c.dialect)) + ": " + c.line);
    const CompletionRequest request = Request(c);
    const CompletionAnswer answer = Complete(request);
    ASSERT_EQ(answer.action, c.action);
    if (c.dialect == Dialect::kZsh) {
      EXPECT_EQ(answer.ignored_prefix, c.ignored_prefix);
    }
    std::vector<std::string> inserted;
    for (const CompletionCandidate& candidate : answer.candidates) {
      inserted.push_back(candidate.insert);
    }
    if (c.inserted == std::vector<std::string>{"WRITTEN OUT"}) {
      // What stood for the expansion is now its value.
      ASSERT_EQ(inserted.size(), 1u);
      EXPECT_EQ(inserted[0].find('$'), std::string::npos) << inserted[0];
      EXPECT_EQ(inserted[0].find('~'), std::string::npos) << inserted[0];
    } else {
      EXPECT_EQ(inserted, c.inserted);
    }
    for (const CompletionCandidate& candidate : answer.candidates) {
      // An option or a tool's name, not a path.
      if (candidate.display.starts_with('-') || FindTool(candidate.display)) continue;
      SCOPED_TRACE("candidate " + candidate.insert);
      std::string value = ValueAfterInsertion(c, request, candidate);
      if (value.ends_with('/')) value.pop_back();  // a directory, to be gone into
      const bool installer = c.line.find("install") != std::string::npos;
      if (installer && value.starts_with('-')) value.erase(0, value.find('=') + 1);
      // The installer takes its directory as it is; other paths are
      // patterns that name the file offered and no other.
      const std::vector<std::string> named =
          installer ? std::vector<std::string>{value} : GetFileList({value});
      ASSERT_EQ(named.size(), 1u) << value;
      EXPECT_EQ(std::string(BaseName(named[0])) + (candidate.directory ? "/" : ""),
                candidate.display)
          << value;
      EXPECT_EQ(access(named[0].c_str(), F_OK), 0) << named[0];
    }
  }
}

// Words whose reading needs something run give nothing, and run nothing;
// a word still being typed is left to the shell; a command that is not this
// program to its own completion.
TEST_F(EngineTest, NothingIsRunAndOtherProgramsAreLeftAlone) {
  const struct {
    Dialect dialect;
    std::string line;
    CompletionAnswer::Action action;
  } cases[] = {
      {Dialect::kBash, "bin/md5sum $(touch ran)/", CompletionAnswer::kNothing},
      {Dialect::kBash, "bin/md5sum ~$(touch ran)/", CompletionAnswer::kNothing},
      {Dialect::kBash, "bin/md5sum ${HOME:-$(touch ran)}/", CompletionAnswer::kNothing},
      {Dialect::kBash, "bin/md5sum `touch ran`/", CompletionAnswer::kNothing},
      {Dialect::kBash, "bin/md5sum -install=~$(touch ran)/", CompletionAnswer::kNothing},
      {Dialect::kZsh, "bin/md5sum \"$(touch ran)/", CompletionAnswer::kNothing},
      {Dialect::kFish, "bin/md5sum (touch ran)/", CompletionAnswer::kNothing},
      {Dialect::kFish, "bin/md5sum \"$(touch ran)\"/", CompletionAnswer::kNothing},
      {Dialect::kBash, "bin/md5sum $HO", CompletionAnswer::kShell},
      {Dialect::kBash, "/bin/true x", CompletionAnswer::kElsewhere},
      {Dialect::kBash, "nosuchcommand x", CompletionAnswer::kElsewhere},
      {Dialect::kFish, "$(touch ran)/md5sum x", CompletionAnswer::kElsewhere},
  };
  for (const auto& c : cases) {
    CompletionRequest request = Request({c.dialect, c.line, {}});
    EXPECT_EQ(Complete(request).action, c.action) << c.line;
    EXPECT_NE(access("ran", F_OK), 0) << c.line << " ran";
  }
}

// A wrapper is read as it runs its command: the PATH it looks it up in
// (cleared, unset, set, the default one), the options that take a value,
// the directory it runs it in; where what runs cannot be told (sudo's own
// path for a bare name, env -S), another program's completion.
TEST_F(EngineTest, WrappersAsTheyRunTheirCommand) {
  const CompletionAnswer::Action ours = CompletionAnswer::kCandidates,
                                 other = CompletionAnswer::kElsewhere;
  const struct {
    std::string line;
    CompletionAnswer::Action action;
    std::string directory = "";
  } cases[] = {
      {"env md5sum x", ours},
      {"env -i md5sum x", other},
      {"env - md5sum x", other},
      {"env -i bin/md5sum x", ours},
      {"env -u PATH md5sum x", other},
      {"env -uPATH md5sum x", other},
      {"env --unset=PATH md5sum x", other},
      {"env --unset PATH md5sum x", other},
      {"env -u HOME md5sum x", ours},
      {"env PATH=/usr/bin:/bin md5sum x", other},
      {"env PATH=bin md5sum x", ours},
      {"env -S 'md5sum x' x", other},
      {"env -C d\\[1\\] md5sum x", ours, "d[1]"},
      {"env -C home --chdir=w\\[1\\] -- md5sum x", ours, "home/w[1]"},
      {"env -C home PATH=bin md5sum x", other, "home"},
      {"env -C home PATH=../bin md5sum x", ours, "home"},
      {"command md5sum x", ours},
      {"command -p md5sum x", other},
      {"command -v md5sum x", other},
      {"sudo md5sum x", other},
      {"sudo -u nobody bin/md5sum x", ours},
      {"sudo -i bin/md5sum x", other},
      {"nice -n 5 md5sum x", ours},
      {"nice -5 md5sum x", ours},
      {"nohup time -p exec -a sha1sum md5sum x", ours},
  };
  for (const auto& c : cases) {
    for (const Dialect dialect : {Dialect::kBash, Dialect::kFish}) {
      const CompletionRequest request = Request({dialect, c.line, {}});
      SCOPED_TRACE(std::string(ShellName(dialect)) + ": " + c.line);
      EXPECT_EQ(Complete(request).action, c.action);
      EXPECT_EQ(ResolveCommand(request).directory, c.directory);
    }
  }
}

// A leading ~ is HOME, ~+ PWD and ~- OLDPWD, as the adapters pass them; a
// user's home is looked up, before the engine confines itself, for each
// user that a word's leading ~user names, and for no other.
TEST(TildeTest, EachFormAndTheUsersLookedUp) {
  CompletionRequest request;
  request.shell = &Bash();
  request.variables = {{"HOME", "/h"}, {"PWD", "/p"}, {"OLDPWD", "/o"}};
  EXPECT_EQ(TildeValue(request, ""), "/h");
  EXPECT_EQ(TildeValue(request, "+"), "/p");
  EXPECT_EQ(TildeValue(request, "-"), "/o");
  const passwd* user = getpwuid(geteuid());
  ASSERT_NE(user, nullptr);
  const std::string name = user->pw_name;
  EXPECT_EQ(TildeValue(request, name), std::nullopt);  // not looked up
  request.words = {"md5sum", "~" + name + "/x", "'~nosuchuserqz/x'"};
  request.word = "~nosuchuserqz/";
  LookUpHomes(request);
  EXPECT_EQ(request.homes, (std::map<std::string, std::string>{{name, user->pw_dir}}));
  EXPECT_EQ(TildeValue(request, name), user->pw_dir);
}

// A symbolic link named after a tool selects no tool (Linux resolves it):
// after it come tool names, as after digest. bash's second TAB lists names.
TEST_F(EngineTest, ToolNamesAfterALinkAndNamesWhenListing) {
  ASSERT_EQ(symlink((dir_ / "bin/digest").c_str(), (dir_ / "bin/sha1sum").c_str()), 0);
  CompletionRequest request = Request({Dialect::kBash, "bin/sha1sum sha3sum51", {}});
  CompletionAnswer answer = Complete(request);
  ASSERT_EQ(answer.candidates.size(), 1u);
  EXPECT_EQ(answer.candidates[0].insert, "sha3sum512");
  request = Request({Dialect::kBash, "bin/md5sum x", {}});
  request.names = true;
  answer = Complete(request);
  ASSERT_EQ(answer.candidates.size(), 2u);
  EXPECT_EQ(answer.candidates[1].insert, "x[1].txt");
}

// The executable the adapters run: its arguments, and its answers in each
// shell's layout, each field ended by a NUL (by \x1e for bash, its own
// \x1e and \x1f escaped).
TEST(EngineProgramTest, AnswersInEachShellsLayout) {
  testing::TempDir dir;
  dir.MakeDir("sub");
  dir.WriteFile("x[1]", "");
  const testing::TempDir elsewhere;
  testing::PlaceExecutable(elsewhere / "digest");
  const std::string md5sum = elsewhere / "md5sum", program = elsewhere / "digest";
  ASSERT_EQ(link(program.c_str(), md5sum.c_str()), 0);
  const auto run = [&](std::vector<std::string> arguments) {
    testing::Invocation engine;
    engine.executable = DIGEST_COMPLETE_EXECUTABLE;
    engine.argv = {"digest-complete"};
    engine.argv.insert(engine.argv.end(), arguments.begin(), arguments.end());
    engine.working_directory = dir.path();
    return testing::Run(engine);
  };
  using namespace std::string_literals;
  EXPECT_EQ(run({"bash", "--program", program, "--replaced", "", "--", md5sum + " "}).out,
            "complete\x1espace\x1esub/\x1ex\\\\\\[1\\]\x1e"s);
  EXPECT_EQ(run({"zsh", "--program", program, "--quote", "", "--", md5sum, "s"}).out,
            "complete\0\0"
            "0\0"
            "1\0sub/\0sub/\0"s);
  EXPECT_EQ(run({"fish", "--program", program, "--", md5sum + " x"}).out, "complete\0x\\[1]\0"s);
  EXPECT_EQ(run({"bash", "--program", program, "--", "/bin/true "}).out, "elsewhere\x1e"s);
  dir.WriteFile("r\x1es\x1f", "");
  EXPECT_EQ(run({"bash", "--program", program, "--", md5sum + " r"}).out,
            "complete\x1espace\x1er\\\x1f"
            "rs\\\x1f"
            "u\x1e"s);
  EXPECT_EQ(run({"fish", "--program", program, "--decide", "--", md5sum + " x"}).status, 0);
  EXPECT_EQ(run({"fish", "--program", program, "--decide", "--", "/bin/true x"}).status, 1);
  // Where a wrapper runs the command in another directory, its names.
  dir.WriteFile("sub/in-sub", "");
  EXPECT_EQ(run({"bash", "--program", program, "--", "env -C sub " + md5sum + " i"}).out,
            "complete\x1espace\x1ein-sub\x1e"s);
  const testing::Outcome wrong = run({"tcsh", "--", "x"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find("usage: "), std::string::npos);
}

}  // namespace
}  // namespace digest
