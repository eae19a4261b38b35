// The bash completion: its candidates, function by function, and what a
// user gets in a real interactive bash with bash-completion loaded first and
// the program installed as the README says.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/process.h"
#include "support/str_hash.h"
#include "support/temp_dir.h"
#include "support/terminal.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

// Runs the completion function for a command line whose last word is being
// completed, as bash does on TAB, and returns the candidates one per line.
// `path`, when given, is the PATH that the completion file is loaded under.
std::string Complete(const std::vector<std::string>& words, const std::string& cwd,
                     const std::string& path = "") {
  testing::Invocation inv;
  inv.executable = "/bin/bash";
  inv.argv = {"bash", "-c",
              "source " DIGEST_BINARY_DIR
              "/completion/digest; COMP_WORDS=(\"$@\"); "
              "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
              "f=$(complete -p \"$1\" 2>/dev/null | grep -o -- '-F [_a-z]*' | cut -c4-); "
              "[ -n \"$f\" ] && \"$f\" \"$1\"; "
              "printf '%s\\n' \"${COMPREPLY[@]}\" | sort",
              "bash"};
  inv.argv.insert(inv.argv.end(), words.begin(), words.end());
  inv.working_directory = cwd;
  if (!path.empty()) inv.environment = {{"PATH", path}};
  return testing::Run(inv).out;
}

TEST(CompletionTest, OffersToolsOptionsAndDirectories) {
  testing::TempDir dir;
  dir.MakeDir("dir1");
  dir.MakeDir("my dir");
  dir.MakeDir("st*r");
  dir.WriteFile("file1", "");
  EXPECT_EQ(Complete({"digest", "sha3s"}, dir.path()),
            "sha3sum224\nsha3sum256\nsha3sum384\nsha3sum512\n");
  EXPECT_EQ(Complete({"digest", "-"}, dir.path()), "-author\n-help\n-install\n");
  // Names with blanks or glob characters stay one candidate each.
  EXPECT_EQ(Complete({"digest", "-install", ""}, dir.path()), "dir1\nmy dir\nst*r\n");
  EXPECT_EQ(Complete({"digest", "-install", "m"}, dir.path()), "my dir\n");
  EXPECT_EQ(Complete({"digest", "--install=d"}, dir.path()), "--install=dir1\n");
  EXPECT_EQ(Complete({"digest", "--install=s"}, dir.path()), "--install=st*r\n");
  EXPECT_EQ(Complete({"digest", "-author", "md"}, dir.path()), "md5sum\n");
  EXPECT_EQ(Complete({"digest", "md5sum", "fi"}, dir.path()), "file1\n");
}

// A completed path, run as the shell passes it on, digests exactly that file:
// the program reads it as a pattern, so its special characters come escaped.
TEST(CompletionTest, CompletedPathsDigestExactlyThatFile) {
  testing::TempDir dir;
  for (const char* name : {"x[1].txt", "x1.txt", "a*b", "q?", "back\\slash", "with space"}) {
    dir.WriteFile(name, name);
  }
  dir.MakeDir("d[1]");
  dir.WriteFile("d[1]/f", "f");
  const Tool md5 = *FindTool("md5sum");
  // What a user types, the file meant, and the completed word for it.
  struct Case {
    std::string typed, file, completed;
  };
  const Case cases[] = {
      {"x\\[", "x[1].txt", "x\\\\\\[1\\].txt"},
      {"x1", "x1.txt", "x1.txt"},
      {"a", "a*b", "a\\\\\\*b"},
      {"q", "q?", "q\\\\\\?"},
      {"b", "back\\slash", "back\\\\\\\\slash"},
      {"w", "with space", "with\\ space"},
      {"d\\[1\\]/", "d[1]/f", "d\\\\\\[1\\]/f"},
  };
  for (const Case& c : cases) {
    const std::string candidates = Complete({"digest", "md5sum", c.typed}, dir.path());
    ASSERT_EQ(candidates, c.completed + "\n") << "typed " << c.typed;
    testing::Invocation run;
    run.executable = "/bin/bash";
    run.argv = {"bash", "-c", "\"$0\" md5sum " + c.completed, DIGEST_EXECUTABLE};
    run.working_directory = dir.path();
    EXPECT_EQ(testing::Run(run).out,
              testing::StrHash(md5, testing::ReadFile(dir / c.file)) + "  " + c.file + "\n")
        << "completed " << c.completed;
  }
  // A directory is offered with its slash and no blank after it.
  EXPECT_EQ(Complete({"digest", "md5sum", "d"}, dir.path()), "d\\\\\\[1\\]/\n");
}

// Under a tool's own name the same, while that name leads to this program;
// the system's tool of that name keeps the shell's usual completion.
TEST(CompletionTest, ToolNamesCompleteAsPatternsOnlyWhenTheyAreOurs) {
  testing::TempDir dir;
  dir.WriteFile("x[1].txt", "");
  dir.MakeDir("bin");
  testing::PlaceExecutable(dir / "bin/digest");
  testing::PlaceExecutable(dir / "bin/sha256sum");
  const std::string ours = dir / "bin" + ":/usr/bin:/bin";
  EXPECT_EQ(Complete({"sha256sum", "x\\["}, dir.path(), ours), "x\\\\\\[1\\].txt\n");
  EXPECT_EQ(Complete({"sha256sum", "-a"}, dir.path(), ours), "-author\n");
  // Not ours: nothing registered for the name, so bash completes as usual.
  EXPECT_EQ(Complete({"sha256sum", "x\\["}, dir.path(), "/usr/bin:/bin"), "\n");
}

// What a user meets: bash-completion loaded first (it claims md5sum and the
// sha*sum names for the system's tools), the program installed with cmake,
// its tool directory put first on PATH and share/digest/completion.bash
// sourced, as the README says. Each typed form, bare or opened with a quote,
// is completed with TAB, run with Enter, and must digest exactly its file.
class RealShellCompletionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(access(kBashCompletion, R_OK), 0)
        << "no " << kBashCompletion << " (Debian package bash-completion)";
    testing::Invocation install;
    install.executable = DIGEST_CMAKE_COMMAND;
    install.argv = {"cmake", "--install", DIGEST_BINARY_DIR, "--prefix", dir_ / "prefix"};
    ASSERT_EQ(testing::Run(install).status, 0);
    dir_.MakeDir("work");
    for (const char* name :
         {"x[1].txt", "x1.txt", "a*b", "q?", "back\\slash", "with space", "it's", "y!z"}) {
      dir_.WriteFile(std::string("work/") + name, name);
    }
    dir_.MakeDir("work/d[1]");
    dir_.WriteFile("work/d[1]/f", "f");
    // A stand-in for another program of a tool's name: it shows its arguments.
    dir_.MakeDir("other");
    dir_.WriteFile("other/sha256sum", "#!/bin/sh\nprintf '<%s>\\n' \"$@\"\n");
    chmod((dir_ / "other/sha256sum").c_str(), 0755);
    dir_.WriteFile("rc", std::string("PS1='") + testing::InteractiveBash::kPrompt + "'\n" +
                             "PS2='" + testing::InteractiveBash::kContinuation + "'\n" + "source " +
                             kBashCompletion + "\n" + Setup("PATH"));
  }

  // The README's lines after an install into the prefix, whose bin/ is on
  // PATH as /usr/local/bin is; `path` names the variable to put them before.
  std::string Setup(const std::string& path) const {
    return "export PATH=" + dir_ / "prefix/lib/digest/bin" + ":" + dir_ / "prefix/bin" + ":$" +
           path + "\n" + "source " + dir_ / "prefix/share/digest/completion.bash" + "\n";
  }

  // The digest lines among what the terminal showed.
  static std::vector<std::string> DigestLines(const std::string& shown) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < shown.size();) {
      std::size_t end = shown.find('\n', at);
      if (end == std::string::npos) end = shown.size();
      const std::string line = shown.substr(at, end - at);
      const std::size_t gap = line.find("  ");
      if (gap >= 32 && line.find_first_not_of("0123456789abcdef") == gap) lines.push_back(line);
      at = end + 1;
    }
    return lines;
  }

  static constexpr char kBashCompletion[] = "/usr/share/bash-completion/bash_completion";
  testing::TempDir dir_;
};

TEST_F(RealShellCompletionTest, EveryTypedFormDigestsExactlyItsFile) {
  testing::InteractiveBash bash(dir_ / "rc", dir_ / "work");
  struct Case {
    std::string typed;  // what follows the command, before TAB
    std::string file;
    std::string tabs = "\t";
  };
  std::vector<Case> cases = {
      {"x\\[", "x[1].txt"},    {"x1", "x1.txt"},        {"a", "a*b"},   {"q", "q?"},
      {"b", "back\\slash"},    {"w", "with space"},     {"it", "it's"}, {"y", "y!z"},
      {"d\\[1\\]/", "d[1]/f"}, {"d", "d[1]/f", "\t\t"},
  };
  // The same, each opened with a single and with a double quote.
  for (const char* quote : {"'", "\""}) {
    for (const auto& [typed, file] :
         std::vector<std::pair<std::string, std::string>>{{"x[", "x[1].txt"},
                                                          {"x1", "x1.txt"},
                                                          {"a", "a*b"},
                                                          {"q", "q?"},
                                                          {"b", "back\\slash"},
                                                          {"w", "with space"},
                                                          {"it", "it's"},
                                                          {"y", "y!z"},
                                                          {"d[1]/", "d[1]/f"},
                                                          {"d", "d[1]/f"}}) {
      cases.push_back({quote + typed, file, file == "d[1]/f" && typed == "d" ? "\t\t" : "\t"});
    }
  }
  const Tool sha256 = *FindTool("sha256sum");
  for (const Case& c : cases) {
    const std::string expected =
        testing::StrHash(sha256, testing::ReadFile(dir_ / ("work/" + c.file))) + "  " + c.file;
    for (const std::string command : {"sha256sum ", "digest sha256sum "}) {
      const std::string shown = bash.Type(command + c.typed + c.tabs);
      EXPECT_EQ(DigestLines(shown), std::vector<std::string>{expected})
          << "typed: " << command << c.typed << "\n"
          << shown;
    }
  }
  // Every tool name.
  for (const Tool& tool : HashNames) {
    const std::string shown = bash.Type(std::string(tool.name) + " 'x[\t");
    const std::string expected = testing::StrHash(tool, "x[1].txt") + "  x[1].txt";
    EXPECT_EQ(DigestLines(shown), std::vector<std::string>{expected}) << shown;
  }
}

// Where a name leads to another program, it completes as it did before our
// file was loaded (bash-completion's file names), decided at each TAB.
TEST_F(RealShellCompletionTest, OtherProgramsOfTheSameNameKeepTheirCompletion) {
  testing::InteractiveBash bash(dir_ / "rc", dir_ / "work");
  bash.Type("export PATH=" + dir_ / "other" + ":$PATH");
  EXPECT_NE(bash.Type("sha256sum x\\[\t").find("<x[1].txt>\n"), std::string::npos);
  EXPECT_NE(bash.Type("sha256sum 'it\t").find("<it's>\n"), std::string::npos);
  bash.Type("export PATH=" + dir_ / "prefix/lib/digest/bin" + ":$PATH");
  const std::string shown = bash.Type("sha256sum x\\[\t");
  EXPECT_EQ(DigestLines(shown).size(), 1u) << shown;
}

}  // namespace
}  // namespace digest
