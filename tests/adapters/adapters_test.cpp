// The completion as a user meets it, in each real shell: bash with
// bash-completion loaded first (it claims md5sum and the sha*sum names for
// the system's tools), zsh with compinit, fish; the program installed with
// cmake and each shell set up with this README's own lines. Each typed
// form is completed with TAB, run with Enter, and must digest exactly its
// file. What the engine makes of each form is its own tests' table
// (tests/complete); here each adapter is checked end to end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/install.h"
#include "support/interactive_shell.h"
#include "support/process.h"
#include "support/str_hash.h"
#include "support/temp_dir.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

using testing::InteractiveShell;
using Kind = InteractiveShell::Kind;

// The digest lines among what the terminal showed.
std::vector<std::string> DigestLines(const std::string& shown) {
  std::vector<std::string> lines;
  std::istringstream in(shown);
  for (std::string line; std::getline(in, line);) {
    const std::size_t gap = line.find("  ");
    if (gap >= 32 && gap != std::string::npos &&
        line.find_first_not_of("0123456789abcdef") == gap) {
      lines.push_back(line);
    }
  }
  return lines;
}

// A file, what a user types to reach it (in bash and zsh, and in fish,
// where "[" is no special character, bare and after an opening quote) and
// the TABs that takes (a directory takes one more).
struct Name {
  std::string file, bare, fish_bare, quoted;
  std::string tabs = "\t";
};
const Name kNames[] = {
    {"x[1].txt", "x\\[", "x[", "x["},  // beside x1.txt: typed up to the "["
    {"back\\slash", "b", "b", "b"},
    {"with space", "w", "w", "w"},
    {"it's", "i", "i", "i"},
    {"\xc3\xa9t\xc3\xa9.txt", "\xc3\xa9", "\xc3\xa9", "\xc3\xa9"},  // été.txt
    {"d[1]/in[1].txt", "d", "d", "d", "\t\t"},
    {"rs\x1e\x1f.txt", "r", "r", "r"},  // the bytes that end and escape bash's fields
};

// Each test named after its shell.
std::string ShellOf(const ::testing::TestParamInfo<Kind>& info) {
  return InteractiveShell::Name(info.param);
}

class CompletionTest : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    if (GetParam() == Kind::kBash) {
      ASSERT_EQ(access(testing::kBashCompletion, R_OK), 0)
          << "no " << testing::kBashCompletion << " (Debian package bash-completion)";
    }
    const testing::Outcome installed = testing::CmakeInstall(prefix_);
    ASSERT_EQ(installed.status, 0) << installed.err;
    // The same names in the working directory and in the home directory.
    for (const std::string top : {"work", "home"}) {
      dir_.MakeDir(top);
      dir_.MakeDir(top + "/d[1]");
      for (const Name& name : kNames) dir_.WriteFile(top + "/" + name.file, name.file);
      dir_.WriteFile(top + "/x1.txt", "x1.txt");
    }
    // Stand-ins for the system's tools of the same names: they show their
    // arguments, and answer --help and --version as GNU's do, where the
    // shells' own completions ask (bash-completion for the options, zsh
    // for which md5sum it is).
    dir_.MakeDir("other");
    for (const std::string name : {"md5sum", "sha256sum"}) {
      dir_.WriteFile("other/" + name,
                     "#!/bin/sh\ncase \"$1\" in\n"
                     "  --help) echo '  -c, --check  read checksums from the files' ;;\n"
                     "  --version) echo '" +
                         name +
                         " (GNU coreutils) 9.1' ;;\n"
                         "  *) printf '<%s>\\n' \"$@\" ;;\nesac\n");
      chmod((dir_ / ("other/" + name)).c_str(), 0755);
    }
  }

  // The shell set up as a user of this install sets it up: the prefix's
  // bin/ on PATH, as /usr/local/bin is; bash-completion first in bash; then
  // the README's lines; then `more`.
  std::unique_ptr<InteractiveShell> Shell(const std::string& more = "",
                                          const std::string& locale = "C.UTF-8",
                                          const std::string& before = "") {
    std::string lines = PathFirst(prefix_ + "/bin") + "\n";
    if (GetParam() == Kind::kBash)
      lines += std::string("source ") + testing::kBashCompletion + "\n";
    lines += before + testing::ReadmeLines(GetParam(), prefix_) + more;
    return std::make_unique<InteractiveShell>(
        GetParam(), dir_ / "home", dir_ / "work", lines,
        std::vector<std::pair<std::string, std::string>>{{"LC_ALL", locale}});
  }

  // Types `keys`, then, instead of running the line, runs "echo" with it,
  // and returns the line as completed.
  static std::string Completed(InteractiveShell& shell, const std::string& keys) {
    const InteractiveShell::Typed typed = shell.Type(keys +
                                                     "\x01"
                                                     "echo ");
    EXPECT_TRUE(typed.ran.starts_with("echo ")) << keys << "\n" << typed.shown;
    return typed.ran.substr(std::min<std::size_t>(typed.ran.size(), 5));
  }

  // Types `keys` and Enter, and checks that the run digested exactly the
  // file `file` (beneath `top`) with `tool`, shown under `path` (the file
  // itself when empty).
  void ExpectDigestOf(InteractiveShell& shell, const std::string& keys, const std::string& top,
                      const std::string& file, const Tool& tool, std::string path = "") {
    const InteractiveShell::Typed run = shell.Type(keys);
    if (path.empty()) path = file;
    const std::string expected =
        testing::StrHash(tool, testing::ReadFile(dir_ / (top + "/" + file))) + "  " + path;
    EXPECT_EQ(DigestLines(run.shown), std::vector<std::string>{expected})
        << "typed: " << keys << "\nran: " << run.ran << "\n"
        << run.shown;
  }

  bool Fish() const { return GetParam() == Kind::kFish; }

  // Puts in the installed engine's place a script that runs the shell
  // commands `record` with their output appended to engine.log (empty at
  // first), then the engine itself.
  void LogEngineCalls(const std::string& record) {
    const std::string engine = prefix_ + "/" + testing::InstallPath("engine");
    ASSERT_EQ(rename(engine.c_str(), (engine + ".real").c_str()), 0);
    dir_.WriteFile("prefix/" + testing::InstallPath("engine"), "#!/bin/sh\n{ " + record + "; } >>" +
                                                                   dir_ / "engine.log" + "\nexec " +
                                                                   engine + ".real \"$@\"\n");
    ASSERT_EQ(chmod(engine.c_str(), 0755), 0);
    dir_.WriteFile("engine.log", "");
  }

  // The line, in this shell, that puts `directory` first on PATH.
  std::string PathFirst(const std::string& directory) const {
    return Fish() ? "set -gx PATH " + directory + " $PATH" : "export PATH=" + directory + ":$PATH";
  }

  testing::TempDir dir_;
  const std::string prefix_ = dir_ / "prefix";
  const Tool md5_ = *FindTool("md5sum");
  const Tool sha256_ = *FindTool("sha256sum");
};

// Bare, and after an opening quote, under a tool's name and after digest;
// and under every tool name.
TEST_P(CompletionTest, EveryTypedFormDigestsExactlyItsFile) {
  auto shell = Shell();
  for (const Name& name : kNames) {
    const std::string bare = Fish() ? name.fish_bare : name.bare;
    for (const std::string& typed : {bare, "'" + name.quoted, "\"" + name.quoted}) {
      for (const std::string command : {"sha256sum ", "digest sha256sum "}) {
        ExpectDigestOf(*shell, command + typed + name.tabs, "work", name.file, sha256_);
      }
    }
  }
  for (const Tool& tool : HashNames) {
    ExpectDigestOf(*shell, std::string(tool.name) + " 'x[\t", "work", "x[1].txt", tool);
  }
}

// ~/, $HOME/ and ${HOME}/ stay as typed, for the shell to expand; what
// follows them is completed beneath the home directory.
TEST_P(CompletionTest, HomeAndVariablesStayAsTyped) {
  // A shell's own variable, named with "_" and digits; ~+ the shell's PWD
  // (moved to the home directory first), which the adapters pass on.
  auto shell = Shell(Fish() ? "set MY_DIR_2 $HOME\n" : "MY_DIR_2=$HOME\ncd ~\n");
  std::vector<std::string> starts = {"~/", "$HOME/", "$MY_DIR_2/"};
  if (!Fish()) starts.insert(starts.end(), {"${HOME}/", "~+/"});  // fish has neither
  for (const Name& name : {kNames[1], kNames[2]}) {
    for (const std::string& start : starts) {
      const std::string typed = start + (Fish() ? name.fish_bare : name.bare);
      ExpectDigestOf(*shell, "md5sum " + typed + name.tabs, "home", name.file, md5_,
                     dir_ / ("home/" + name.file));
      EXPECT_TRUE(Completed(*shell, "md5sum " + typed + name.tabs).starts_with("md5sum " + start));
    }
  }
}

// A value that the program would read as a pattern (a directory named with
// "[") cannot stay as typed: the completion writes it out, escaped.
TEST_P(CompletionTest, PatternInAVariableIsWrittenOut) {
  dir_.MakeDir("w[1]");
  dir_.WriteFile("w[1]/x[1].txt", "x");
  auto shell =
      Shell(Fish() ? "set -gx W " + dir_ / "w[1]" + "\n" : "export W=" + dir_ / "w[1]" + "\n");
  if (Fish()) {
    // fish would escape the "$": it offers only the value written out,
    // which matches nothing typed, so the line stays and names no file.
    EXPECT_EQ(Completed(*shell, "md5sum $W/x\t"), "md5sum $W/x");
    return;
  }
  const InteractiveShell::Typed run = shell->Type("md5sum $W/x\t");
  EXPECT_EQ(DigestLines(run.shown),
            std::vector<std::string>{testing::StrHash(md5_, "x") + "  " + dir_ / "w[1]/x[1].txt"})
      << run.ran << "\n"
      << run.shown;
  EXPECT_EQ(run.ran.find("$W"), std::string::npos) << run.ran;
}

// What is typed before the word being completed may hold any character;
// a name may hold a newline.
TEST_P(CompletionTest, NonAsciiTextBeforeAndNewlinesInNames) {
  dir_.MakeDir("work/\xc3\xbc");  // ü
  dir_.WriteFile("work/\xc3\xbc/[1].txt", "u");
  dir_.WriteFile("work/new\nline", "n");
  auto shell = Shell();
  const std::string bare = Fish() ? "x[" : "x\\[";
  InteractiveShell::Typed run = shell->Type("md5sum \xc3\xa9t\xc3\xa9.txt " + bare + "\t");
  EXPECT_EQ(DigestLines(run.shown).size(), 2u) << run.ran << "\n" << run.shown;
  ExpectDigestOf(*shell, "md5sum \xc3\xbc/" + std::string(Fish() ? "[" : "\\[") + "\t", "work",
                 "\xc3\xbc/[1].txt", md5_);
  // One name, whose line spans two lines of output.
  run = shell->Type("md5sum new\t");
  EXPECT_NE(run.shown.find(testing::StrHash(md5_, "n") + "  new\nline\n"), std::string::npos)
      << run.ran << "\n"
      << run.shown;
}

// After -install, -install= and --install=, directories only, never the file
// of the same prefix beside them, and nothing left dangling after them;
// after a bare "=", the only directory. The shells leave a ~ after "="
// alone and the program takes its directory as it is, so there ~ is
// written out. Each completed line is read before it runs, so that a wrong
// completion cannot make links anywhere else.
TEST_P(CompletionTest, InstallerDirectories) {
  for (const std::string top : {"work", "home"}) {
    dir_.MakeDir(top + "/bin");
    dir_.WriteFile(top + "/bina", "");
  }
  dir_.MakeDir("work/inst");
  dir_.MakeDir("work/only");
  dir_.MakeDir("work/only/deep");
  dir_.WriteFile("work/only/deepfile", "");
  auto shell = Shell();
  struct Case {
    std::string typed, completed, directory;
  };
  std::vector<Case> cases = {
      {"-install b", "-install bin/", dir_ / "work/bin/"},
      {"-install ins", "-install inst/", dir_ / "work/inst/"},
      {"-install=b", "-install=bin/", dir_ / "work/bin/"},
      {"--install=b", "--install=bin/", dir_ / "work/bin/"},
      {"-install ~/b", "-install ~/bin/", dir_ / "home/bin/"},
      {"--install=$HOME/b", "--install=$HOME/bin/", dir_ / "home/bin/"},
  };
  // fish offers nothing where it would have to escape the "~".
  if (!Fish()) {
    cases.push_back({"-install=~/b", "-install=" + dir_ / "home/bin/", dir_ / "home/bin/"});
  }
  for (const Case& c : cases) {
    for (const std::string command : {"digest ", "md5sum "}) {
      const std::string completed = Completed(*shell, command + c.typed + "\t");
      ASSERT_EQ(completed, command + c.completed);
      const InteractiveShell::Typed run = shell->Type(completed);
      const std::string line = "为 " + c.directory + "md5sum\t<<===>>\t";
      EXPECT_NE(run.shown.find(line), std::string::npos) << c.typed << "\n" << run.shown;
      for (const Tool& tool : HashNames) unlink((c.directory + std::string(tool.name)).c_str());
    }
  }
  shell->Type("cd only");
  for (const std::string typed : {"-install=", "--install=", "-install "}) {
    EXPECT_EQ(Completed(*shell, "md5sum " + typed + "\t"), "md5sum " + typed + "deep/");
  }
}

// Options complete in both spellings, before the tool name and under the
// tool names; tool names after digest.
TEST_P(CompletionTest, OptionsAndToolNames) {
  auto shell = Shell();
  for (const char* typed : {"digest --aut", "digest -aut", "md5sum --aut"}) {
    const InteractiveShell::Typed run = shell->Type(std::string(typed) + "\t");
    EXPECT_NE(run.shown.find("welcome to our website "), std::string::npos) << typed << "\n"
                                                                            << run.shown;
  }
  EXPECT_EQ(Completed(*shell, "md5sum --ins\t"), "md5sum --install");
  EXPECT_EQ(Completed(*shell, "digest sha3sum51\t"), "digest sha3sum512");
  EXPECT_EQ(Completed(*shell, "digest -- sha1\t"), "digest -- sha1sum");
}

// The file of a redirection is the shell's to open, not a pattern: it is
// completed by the shell's own rule, and the digest is of that file.
TEST_P(CompletionTest, RedirectionsGetTheShellsOwnFileNames) {
  dir_.WriteFile("work/x\\[1]", "a decoy: what the pattern's escape names as a plain file");
  auto shell = Shell();
  const std::string typed = Fish() ? "md5sum < x[\t" : "md5sum < x\\[\t";
  const InteractiveShell::Typed run = shell->Type(typed);
  const std::string line = testing::StrHash(md5_, "x[1].txt") + "\n";
  EXPECT_NE(run.shown.find(line), std::string::npos) << run.ran << "\n" << run.shown;
}

// A command whose completion the shell loads when it is first asked for
// (bash-completion's loader, which bash's default completion chains to;
// zsh's autoloaded function; fish's file) still gets it with this
// program's set up: dpkg's options.
TEST_P(CompletionTest, CompletionsLoadedOnDemandStillLoad) {
  auto shell = Shell();
  const std::string shown = shell->TypeWithoutRunning("dpkg --instal\t");
  EXPECT_NE(shown.find("--install"), std::string::npos) << shown;
}

// Where a name leads to another program, it completes as that shell
// completes it without this program (options of the system's md5sum),
// decided at each TAB; and as this program again once it leads here.
TEST_P(CompletionTest, OtherProgramsOfTheSameNameKeepTheirCompletion) {
  auto shell = Shell();
  shell->Type(PathFirst(dir_ / "other"));
  const InteractiveShell::Typed run = shell->Type("md5sum --ch\t");
  EXPECT_NE(run.shown.find("<--check>\n"), std::string::npos) << run.ran << "\n" << run.shown;
  shell->Type(PathFirst(prefix_ + "/" + testing::InstallPath("tool_dir")));
  ExpectDigestOf(*shell, "md5sum 'x[\t", "work", "x[1].txt", md5_);
}

// A symbolic link named after a tool selects no tool (Linux resolves the
// link, and the program reads the name of the file it leads to), so after
// it comes a tool name, as after digest.
TEST_P(CompletionTest, SymbolicLinkNamedAfterAToolExpectsAToolName) {
  dir_.MakeDir("links");
  ASSERT_EQ(symlink((prefix_ + "/" + testing::InstallPath("executable")).c_str(),
                    (dir_ / "links/md5sum").c_str()),
            0);
  auto shell = Shell(PathFirst(dir_ / "links") + "\n");
  EXPECT_EQ(Completed(*shell, "md5sum sha3sum25\t"), "md5sum sha3sum256");
  ExpectDigestOf(*shell, "md5sum sha256sum 'x[\t", "work", "x[1].txt", sha256_);
}

// Completion reads what a word holds and never runs it: after TAB on each
// of these words, no file has been made.
TEST_P(CompletionTest, NeverRunsWhatAWordHolds) {
  auto shell = Shell();
  std::vector<std::string> words = {
      "~$(touch ran)/",          "~`touch ran`/",   "$(touch ran)/", "${HOME:-$(touch ran)}/",
      "-install=~$(touch ran)/", "\"$(touch ran)/", "$(touch ran)"};
  if (Fish()) words.insert(words.end(), {"(touch ran)/", "~(touch ran)/", "\"(touch ran)\"/"});
  for (const std::string& word : words) {
    for (const std::string command : {"md5sum ", "digest ", "digest md5sum "}) {
      shell->TypeWithoutRunning(command + word + "\t");
      EXPECT_NE(access((dir_ / "work/ran").c_str(), F_OK), 0) << command << word << " ran";
      unlink((dir_ / "work/ran").c_str());
    }
  }
}

// A TAB leaves nothing behind in the user's shell: no variable of any name
// (zsh's =~ sets MATCH, MBEGIN and MEND), and no function of the setup.
TEST_P(CompletionTest, NothingIsLeftInTheShell) {
  auto shell = Shell();
  const char* variables = GetParam() == Kind::kBash  ? "compgen -v"
                          : GetParam() == Kind::kZsh ? "print -l ${(k)parameters} | sort"
                                                     : "set -n";
  const char* functions = GetParam() == Kind::kBash  ? "compgen -A function | grep digest"
                          : GetParam() == Kind::kZsh ? "print -l ${(k)functions} | grep digest"
                                                     : "functions -a | string match '*digest*'";
  // Loaded once, as a first TAB loads it, and env's own completion once
  // (zsh's keeps a cache of its own).
  shell->TypeWithoutRunning("md5sum x\t");
  shell->TypeWithoutRunning("env md5sum x\t");
  shell->Type(std::string(variables) + " > before; " + functions + " > functions");
  for (const std::string typed :
       {"md5sum x\t\t", "md5sum ~/x\\[\t", "digest -install \t", "md5sum --ins\t",
        "md5sum $HOME/\t", "md5sum $HOME/w/x\t", "sha1sum '$HOME/x\t", "env md5sum x\t"}) {
    shell->TypeWithoutRunning(typed);
  }
  shell->Type(std::string(variables) + " > after");
  const std::string before = testing::ReadFile(dir_ / "work/before");
  EXPECT_EQ(testing::ReadFile(dir_ / "work/after"), before);
  EXPECT_EQ(before.find("digest"), std::string::npos) << before;
  const std::string left = testing::ReadFile(dir_ / "work/functions");
  EXPECT_EQ(left.find("register"), std::string::npos) << left;
}

// The engine never has the terminal on a standard stream, at any call of
// an adapter (for the candidates, and for whether a quoted name or a
// wrapper leads to this program): nothing it does can type into the shell.
TEST_P(CompletionTest, EngineRunsAwayFromTheTerminal) {
  ASSERT_NO_FATAL_FAILURE(LogEngineCalls(
      "for fd in 0 1 2; do [ -t $fd ] && echo \"terminal on $fd\"; done; echo \"call $*\""));
  auto shell = Shell();
  for (const std::string typed : {"md5sum x\\[\t", "'md5sum' x\t", "env md5sum x\t"}) {
    shell->TypeWithoutRunning(typed);
  }
  const std::string log = testing::ReadFile(dir_ / "engine.log");
  EXPECT_NE(log.find("call"), std::string::npos) << log;
  EXPECT_EQ(log.find("terminal"), std::string::npos) << log;
}

// After a wrapper, a line that names nothing of this program's completes
// as the shell alone does, without starting the engine.
TEST_P(CompletionTest, NoEngineForALineThatLeadsElsewhere) {
  ASSERT_NO_FATAL_FAILURE(LogEngineCalls("echo \"$*\""));
  auto shell = Shell();
  for (const std::string typed : {"env ls x\t", "sudo ls x\t", "nice -n 5 ls x\t"}) {
    shell->TypeWithoutRunning(typed);
  }
  EXPECT_EQ(testing::ReadFile(dir_ / "engine.log"), "");
  // And a line that leads here still asks it.
  ExpectDigestOf(*shell, "env md5sum " + std::string(Fish() ? "x[" : "x\\[") + "\t", "work",
                 "x[1].txt", md5_);
}

// `man digest` and a tool name's page (a link to it) are found with the
// README's lines.
TEST_P(CompletionTest, ManualPagesWithTheReadmesLines) {
  auto shell = Shell();
  const std::string pages = shell->Type("man -w digest sha256sum").shown;
  const std::string page = prefix_ + "/" + testing::InstallPath("man_page") + "\n";
  const std::size_t first = pages.find(page);
  ASSERT_NE(first, std::string::npos) << pages;
  EXPECT_NE(pages.find(page, first + 1), std::string::npos) << pages;
}

INSTANTIATE_TEST_SUITE_P(Shells, CompletionTest,
                         ::testing::Values(Kind::kBash, Kind::kZsh, Kind::kFish), ShellOf);

// Listed on a second TAB, names appear as the user knows them; what TAB
// inserts stays escaped. (fish's list shows what it would insert, as fish
// lists its own.)
class ListTest : public CompletionTest {};

TEST_P(ListTest, ListsShowNamesAsTheyAre) {
  auto shell = Shell();
  const std::string shown = shell->TypeWithoutRunning("md5sum ~/x\t\t");
  EXPECT_NE(shown.find("x[1].txt"), std::string::npos) << shown;
  EXPECT_NE(shown.find("x1.txt"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("\\["), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(Shells, ListTest, ::testing::Values(Kind::kBash, Kind::kZsh), ShellOf);

// What each shell's completion did wrong before, typed in the shells where
// it was found.
class MendedTest : public CompletionTest {
 protected:
  void SetUp() override {
    CompletionTest::SetUp();
    for (const char* file :
         {"q??.txt", "star*.txt", "starX.txt", "upper.txt", "X[1].txt", "~qztilde.txt"}) {
      dir_.WriteFile(std::string("work/") + file, file);
    }
    dir_.MakeDir("work/d*ir");
    dir_.WriteFile("work/d*ir/inner.txt", "inner");
    dir_.MakeDir("home/bin");
    dir_.MakeDir("work/pre fix");
    dir_.MakeDir("work/pre fix/bin");
    const std::string executable = prefix_ + "/" + testing::InstallPath("executable");
    for (const std::string name : {"home/bin/sha256sum", "work/pre fix/bin/sha256sum"}) {
      ASSERT_EQ(link(executable.c_str(), (dir_ / name).c_str()), 0) << name;
    }
  }
};

// A tool run by a path that leads to this program: ~/bin/..., $HOME/bin/...,
// a path with a blank.
TEST_P(MendedTest, ToolsRunByAPath) {
  auto shell = Shell();
  const std::string x = Fish() ? "x[" : "x\\[";
  for (const std::string command :
       {"~/bin/sha256sum ", "$HOME/bin/sha256sum ", "pre\\ fix/bin/sha256sum "}) {
    ExpectDigestOf(*shell, command + x + "\t", "work", "x[1].txt", sha256_);
  }
}

// The command in quotes, or behind env: the name read as the shell reads
// it, and the file meant digested.
TEST_P(MendedTest, QuotedCommandAndEnv) {
  auto shell = Shell();
  const std::string x = Fish() ? "x[" : "x\\[";
  for (const std::string command :
       {"\"sha256sum\" ", "'sha256sum' ", "\"$HOME/bin/sha256sum\" ", "\"pre fix/bin/sha256sum\" ",
        "env sha256sum ", "env LC_ALL=C sha256sum ", "command sha256sum ", "nice -n 5 sha256sum ",
        "\\sha256sum ", "''sha256sum ", "sha256''sum "}) {
    ExpectDigestOf(*shell, command + x + "\t", "work", "x[1].txt", sha256_);
  }
}

// A name that leads to the system's tool keeps the shell's own completion:
// its file names too.
TEST_P(MendedTest, SystemsToolKeepsItsFileNames) {
  if (access("/usr/bin/md5sum", X_OK) != 0) GTEST_SKIP() << "no /usr/bin/md5sum";
  dir_.WriteFile("work/plain.txt", "plain");
  auto shell = Shell();
  ExpectDigestOf(*shell, "/usr/bin/md5sum pl\t", "work", "plain.txt", md5_);
  ExpectDigestOf(*shell, "env /usr/bin/md5sum pl\t", "work", "plain.txt", md5_);
}

// The shells' settings for matching names whatever their case: honoured,
// with the file's real name. (zsh's, case_glob, has a test of its own.)
// Names matched whatever their case: fish falls back to other cases by
// itself; bash is told with readline's setting (zsh: ZshCaseTest).
class CaseFoldTest : public MendedTest {};

TEST_P(CaseFoldTest, CaseInsensitiveMatching) {
  dir_.MakeDir("work/lower");
  dir_.WriteFile("work/lower/note.txt", "note");
  auto shell = Shell(Fish() ? "" : "bind 'set completion-ignore-case on'\n");
  ExpectDigestOf(*shell, "sha256sum UP\t", "work", "upper.txt", sha256_);
  // At every level of the path, not only the last.
  ExpectDigestOf(*shell, "sha256sum LOWER/NO\t", "work", "lower/note.txt", sha256_);
}

INSTANTIATE_TEST_SUITE_P(Shells, MendedTest,
                         ::testing::Values(Kind::kBash, Kind::kZsh, Kind::kFish), ShellOf);
INSTANTIATE_TEST_SUITE_P(Shells, CaseFoldTest, ::testing::Values(Kind::kBash, Kind::kFish),
                         ShellOf);

// A typed backslash read as the shell reads it.
class BackslashTest : public MendedTest {};

TEST_P(BackslashTest, TypedBackslashes) {
  auto shell = Shell();
  for (const std::string typed : {"back\\\\s", "'back\\s", "\"back\\\\s", "back\\\\"}) {
    ExpectDigestOf(*shell, "sha256sum " + typed + "\t", "work", "back\\slash", sha256_);
  }
}

INSTANTIATE_TEST_SUITE_P(Shells, BackslashTest, ::testing::Values(Kind::kBash, Kind::kZsh),
                         ShellOf);

// fish's escaped and quoted * and ?: what fish adds names the file, or
// nothing is added.
class FishWildcardTest : public MendedTest {};

TEST_P(FishWildcardTest, WildcardsTyped) {
  auto shell = Shell();
  ExpectDigestOf(*shell, "sha256sum q\\?\t", "work", "q??.txt", sha256_);
  ExpectDigestOf(*shell, "sha256sum 'q?\t", "work", "q??.txt", sha256_);
  ExpectDigestOf(*shell, "sha256sum d\\*ir/\t", "work", "d*ir/inner.txt", sha256_);
  // Inside that directory once its name is on the line, as completed
  // (d\\\*ir/) or in single quotes: fish matches a backslashed * as itself.
  ExpectDigestOf(*shell, "sha256sum d\\\\\\*ir/in\t", "work", "d*ir/inner.txt", sha256_);
  ExpectDigestOf(*shell, "sha256sum 'd\\*ir/in\t", "work", "d*ir/inner.txt", sha256_);
  // star\* names star*.txt and starX.txt alike, and fish would add nothing
  // after a *: TAB leaves the line as typed, without the blank of a word
  // complete.
  EXPECT_EQ(Completed(*shell, "sha256sum star\\*\t?"), "sha256sum star\\*?");
}

INSTANTIATE_TEST_SUITE_P(Fish, FishWildcardTest, ::testing::Values(Kind::kFish), ShellOf);

// zsh with case_glob unset: the file's real name, never one that does not
// exist.
class ZshCaseTest : public MendedTest {};

TEST_P(ZshCaseTest, WithoutCaseGlob) {
  auto shell = Shell("unsetopt case_glob\n");
  ExpectDigestOf(*shell, "sha256sum UP\t", "work", "upper.txt", sha256_);
  ExpectDigestOf(*shell, "sha256sum X\\[\t", "work", "X[1].txt", sha256_);
  // At every level of the path, not only the last.
  ExpectDigestOf(*shell, "sha256sum D\\*IR/in\t", "work", "d*ir/inner.txt", sha256_);
}

INSTANTIATE_TEST_SUITE_P(Zsh, ZshCaseTest, ::testing::Values(Kind::kZsh), ShellOf);

// bash: a file whose name begins with ~.
class BashTildeTest : public MendedTest {};

TEST_P(BashTildeTest, NameBeginningWithATilde) {
  auto shell = Shell();
  // (No user's name begins with "qz": bash would complete ~qz as one.)
  ExpectDigestOf(*shell, "sha256sum ~qz\t", "work", "~qztilde.txt", sha256_);
}

INSTANTIATE_TEST_SUITE_P(Bash, BashTildeTest, ::testing::Values(Kind::kBash), ShellOf);

// bash with a default completion of the user's own, set before this one:
// a command without a completion keeps what it gave (its -o default lists
// files); an alias of a tool name completes as the tool.
class BashDefaultTest : public CompletionTest {};

TEST_P(BashDefaultTest, UsersOwnDefaultAndAliases) {
  auto shell = Shell("alias s=md5sum\n", "C.UTF-8",
                     "_mydefault() { COMPREPLY=(); }\ncomplete -D -o default -F _mydefault\n");
  const std::string shown = shell->TypeWithoutRunning("foo123 x1.t\t");
  EXPECT_NE(shown.find("x1.txt"), std::string::npos) << shown;
  ExpectDigestOf(*shell, "s x\\[\t", "work", "x[1].txt", md5_);
}

INSTANTIATE_TEST_SUITE_P(Bash, BashDefaultTest, ::testing::Values(Kind::kBash), ShellOf);

// fish with a completion of the user's own for a wrapper (nice): its
// entries stay, with the README's set-up (the user's directory first,
// whose file fish then loads instead of this program's) and with this
// program's directory put first on fish_complete_path (whose file loads
// the user's, and still completes this program after nice).
class FishUserCompletionTest : public CompletionTest {};

TEST_P(FishUserCompletionTest, UsersOwnWrapperCompletionStays) {
  dir_.MakeDir("home/.config");
  dir_.MakeDir("home/.config/fish");
  dir_.MakeDir("home/.config/fish/completions");
  dir_.WriteFile("home/.config/fish/completions/nice.fish", "complete -c nice -l mycustom\n");
  const std::string ours = prefix_ + "/" + testing::InstallPath("fish_completion_dir");
  // Twice on the path as well, as where it is a directory fish searches
  // already (a package's): no file loads itself.
  for (const std::string& more : {std::string(), "set -p fish_complete_path " + ours + "\n",
                                  "set -p fish_complete_path " + ours + " " + ours + "\n"}) {
    SCOPED_TRACE(more.empty() ? "the README's set-up" : more);
    auto shell = Shell(more);
    const std::string shown = shell->TypeWithoutRunning("nice --mycus\t");
    EXPECT_NE(shown.find("--mycustom"), std::string::npos) << shown;
    if (!more.empty()) ExpectDigestOf(*shell, "nice md5sum x[\t", "work", "x[1].txt", md5_);
  }
}

INSTANTIATE_TEST_SUITE_P(Fish, FishUserCompletionTest, ::testing::Values(Kind::kFish), ShellOf);

// bash under the settings that change how words are read and matched.
class BashSettingsTest : public CompletionTest {};

TEST_P(BashSettingsTest, EveryFormUnderTheUsersSettings) {
  const std::vector<std::pair<std::string, std::string>> settings = {
      {"set -u", "C.UTF-8"},
      {"shopt -s failglob nullglob extglob nocaseglob nocasematch dotglob", "C.UTF-8"},
      {"set -o vi", "C.UTF-8"},
      {"set -f", "C"},
      {"", "C"},
  };
  for (const auto& [setting, locale] : settings) {
    SCOPED_TRACE(setting + " " + locale);
    auto shell = Shell(setting + "\n", locale);
    for (const Name& name : kNames) {
      if (locale == "C" && name.file.find('\xc3') != std::string::npos) continue;
      for (const std::string& typed : {name.bare, "'" + name.quoted, "~/" + name.bare}) {
        const bool home = typed.starts_with("~/");
        ExpectDigestOf(*shell, "md5sum " + typed + name.tabs, home ? "home" : "work", name.file,
                       md5_, home ? dir_ / ("home/" + name.file) : "");
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bash, BashSettingsTest, ::testing::Values(Kind::kBash), ShellOf);

}  // namespace
}  // namespace digest
