// The bash completion: its candidates, function by function, and what a
// user gets in a real interactive bash with bash-completion loaded first and
// the program installed as the README says.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/str_hash.h"
#include "support/temp_dir.h"
#include "support/terminal.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

// Runs the completion function for a command line whose words are typed
// with one blank between them and whose last word is being completed, as
// bash does on TAB, and returns the candidates one per line. `path`, when
// given, is the PATH that the completion file is loaded under.
std::string Complete(const std::vector<std::string>& words, const std::string& cwd,
                     const std::string& path = "") {
  testing::Invocation inv;
  inv.executable = "/bin/bash";
  inv.argv = {"bash", "-c",
              "source " DIGEST_BINARY_DIR
              "/completion/digest; COMP_WORDS=(\"$@\"); "
              "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMP_LINE=\"$*\"; COMP_POINT=${#COMP_LINE}; "
              "COMP_TYPE=9; "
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
  // Both spellings of every option the program takes.
  EXPECT_EQ(Complete({"digest", "-"}, dir.path()),
            "--author\n--help\n--install\n-author\n-h\n-install\n");
  EXPECT_EQ(Complete({"digest", "--i"}, dir.path()), "--install\n");
  // Directories only, as the installer takes them: quoted, never escaped
  // as patterns.
  EXPECT_EQ(Complete({"digest", "-install", ""}, dir.path()), "dir1/\nmy\\ dir/\nst\\*r/\n");
  EXPECT_EQ(Complete({"digest", "--install", "m"}, dir.path()), "my\\ dir/\n");
  EXPECT_EQ(Complete({"digest", "-install", "f"}, dir.path()), "\n");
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
// and the README's own lines for ~/.bashrc. Each typed form, bare or opened
// with a quote, is completed with TAB, run with Enter, and must digest
// exactly its file.
class RealShellCompletionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(access(kBashCompletion, R_OK), 0)
        << "no " << kBashCompletion << " (Debian package bash-completion)";
    testing::Invocation install;
    install.executable = DIGEST_CMAKE_COMMAND;
    install.argv = {"cmake", "--install", DIGEST_BINARY_DIR, "--prefix", dir_ / "prefix"};
    ASSERT_EQ(testing::Run(install).status, 0);
    // The same names in the working directory and in the home directory.
    for (const std::string top : {"work", "home"}) {
      dir_.MakeDir(top);
      for (const char* name :
           {"x[1].txt", "x1.txt", "a*b", "q?", "back\\slash", "with space", "it's", "y!z", "p$x"}) {
        dir_.WriteFile(top + "/" + name, name);
      }
      dir_.MakeDir(top + "/d[1]");
      dir_.WriteFile(top + "/d[1]/in[1].txt", "in");
    }
    // A stand-in for another program of a tool's name: it shows its arguments.
    dir_.MakeDir("other");
    dir_.WriteFile("other/sha256sum", "#!/bin/sh\nprintf '<%s>\\n' \"$@\"\n");
    chmod((dir_ / "other/sha256sum").c_str(), 0755);
    // HOME for ~; the prefix's bin/ on PATH as /usr/local/bin is; history
    // kept in memory only, so that fc shows each completed line.
    dir_.WriteFile("rc", std::string("PS1='") + testing::InteractiveBash::kPrompt + "'\n" +
                             "PS2='" + testing::InteractiveBash::kContinuation + "'\n" +
                             "HISTFILE=/dev/null\nexport HOME=" + dir_ / "home" + "\n" + "source " +
                             kBashCompletion + "\n" + "export PATH=" + dir_ / "prefix/bin" +
                             ":$PATH\n" + ReadmeLines(dir_ / "prefix"));
  }

  // The lines that the README gives for ~/.bashrc after an install into
  // /usr/local, for an install into `prefix` instead.
  static std::string ReadmeLines(const std::string& prefix) {
    std::string lines;
    std::istringstream readme(testing::ReadFile(DIGEST_SOURCE_DIR "/README.md"));
    for (std::string line; std::getline(readme, line);) {
      if (!line.starts_with("    export PATH=/usr/local/") &&
          !line.starts_with("    source /usr/local/")) {
        continue;
      }
      for (std::size_t at; (at = line.find("/usr/local")) != std::string::npos;) {
        line.replace(at, 10, prefix);
      }
      lines += line.substr(4) + "\n";
    }
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
    return lines;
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

  // The command line that the shell last ran, as completion left it.
  static std::string LastCommand(testing::InteractiveBash& bash) {
    const std::string shown = bash.Type("fc -ln -1");
    const std::size_t start = shown.find("\n\t ");
    std::size_t end = shown.find('\n', start + 1);
    if (start == std::string::npos || end == std::string::npos) return shown;
    while (shown[end - 1] == ' ') --end;  // the blank after a completed word
    return shown.substr(start + 3, end - start - 3);
  }

  static constexpr char kBashCompletion[] = "/usr/share/bash-completion/bash_completion";
  testing::TempDir dir_;
};

// What a user types for each name: bare (where the shell would read it
// as a pattern, escaped), or after an opening quote.
struct Name {
  std::string bare, quoted, file;
  std::string tabs = "\t";  // a directory takes a second TAB
};
const Name kNames[] = {
    {"x\\[", "x[", "x[1].txt"},
    {"x1", "x1", "x1.txt"},
    {"a", "a", "a*b"},
    {"q", "q", "q?"},
    {"b", "b", "back\\slash"},
    {"w", "w", "with space"},
    {"it", "it", "it's"},
    {"y", "y", "y!z"},
    {"p", "p", "p$x"},
    {"d\\[1\\]/", "d[1]/", "d[1]/in[1].txt"},
    {"d", "d", "d[1]/in[1].txt", "\t\t"},
};

TEST_F(RealShellCompletionTest, EveryTypedFormDigestsExactlyItsFile) {
  testing::InteractiveBash bash(dir_ / "rc", dir_ / "work");
  const Tool sha256 = *FindTool("sha256sum");
  for (const Name& name : kNames) {
    const std::string expected =
        testing::StrHash(sha256, testing::ReadFile(dir_ / ("work/" + name.file))) + "  " +
        name.file;
    for (const std::string& typed : {name.bare, "'" + name.quoted, "\"" + name.quoted}) {
      for (const std::string command : {"sha256sum ", "digest sha256sum "}) {
        const std::string shown = bash.Type(command + typed + name.tabs);
        EXPECT_EQ(DigestLines(shown), std::vector<std::string>{expected})
            << "typed: " << command << typed << "\n"
            << shown;
      }
    }
  }
  // Every tool name.
  for (const Tool& tool : HashNames) {
    const std::string shown = bash.Type(std::string(tool.name) + " 'x[\t");
    const std::string expected = testing::StrHash(tool, "x[1].txt") + "  x[1].txt";
    EXPECT_EQ(DigestLines(shown), std::vector<std::string>{expected}) << shown;
  }
}

// ~/, $HOME/ and "$HOME/ stay as typed, for the shell to expand; what
// follows them is completed beneath the home directory.
TEST_F(RealShellCompletionTest, HomeAndVariablesStayAsTyped) {
  testing::InteractiveBash bash(dir_ / "rc", dir_ / "work");
  const Tool md5 = *FindTool("md5sum");
  for (const Name& name : kNames) {
    const std::string expected =
        testing::StrHash(md5, testing::ReadFile(dir_ / ("home/" + name.file))) + "  " +
        dir_ / ("home/" + name.file);
    for (const std::string start : {"~/", "$HOME/", "${HOME}/", "\"$HOME/"}) {
      const std::string typed = start + (start.starts_with('"') ? name.quoted : name.bare);
      for (const std::string command : {"md5sum ", "digest md5sum "}) {
        const std::string shown = bash.Type(command + typed + name.tabs);
        EXPECT_EQ(DigestLines(shown), std::vector<std::string>{expected})
            << "typed: " << command << typed << "\n"
            << shown;
        const std::string completed = LastCommand(bash);
        EXPECT_TRUE(completed.starts_with(command + start.substr(0, start.size() - 1)))
            << typed << " became " << completed;
      }
    }
  }
}

// A value that the program would read as a pattern (a home directory named
// with "[") cannot stay as typed: the completion writes it out escaped.
TEST_F(RealShellCompletionTest, PatternInAVariableIsWrittenOut) {
  dir_.MakeDir("w[1]");
  dir_.WriteFile("w[1]/x[1].txt", "x");
  testing::InteractiveBash bash(dir_ / "rc", dir_ / "work");
  bash.Type("export W=" + dir_ / "w[1]");
  const std::string shown = bash.Type("md5sum $W/x\t");
  const std::string expected =
      testing::StrHash(*FindTool("md5sum"), "x") + "  " + dir_ / "w[1]/x[1].txt";
  EXPECT_EQ(DigestLines(shown), std::vector<std::string>{expected}) << shown;
  EXPECT_EQ(LastCommand(bash).find("$W"), std::string::npos);
}

// After -install, -install= and --install=, directories only: never the
// file of the same prefix beside them. bash leaves a ~ after "=" alone and
// the program takes its directory as it is, so there ~ is written out.
TEST_F(RealShellCompletionTest, InstallerDirectories) {
  dir_.MakeDir("work/bin");
  dir_.WriteFile("work/bina", "");
  dir_.MakeDir("home/bin");
  dir_.WriteFile("home/bina", "");
  testing::InteractiveBash bash(dir_ / "rc", dir_ / "work");
  const struct {
    std::string typed, completed, directory;
  } cases[] = {
      {"-install b", "-install bin/", dir_ / "work/bin/"},
      {"-install=b", "-install=bin/", dir_ / "work/bin/"},
      {"--install=b", "--install=bin/", dir_ / "work/bin/"},
      {"-install ~/b", "-install ~/bin/", dir_ / "home/bin/"},
      {"-install=~/b", "-install=" + dir_ / "home/bin/", dir_ / "home/bin/"},
      {"--install=$HOME/b", "--install=$HOME/bin/", dir_ / "home/bin/"},
  };
  for (const auto& c : cases) {
    const std::string shown = bash.Type("digest " + c.typed + "\t");
    EXPECT_EQ(LastCommand(bash), "digest " + c.completed) << shown;
    const std::string line = "为 " + c.directory + "md5sum\t<<===>>\t";
    EXPECT_NE(shown.find(line), std::string::npos) << c.typed << "\n" << shown;
    for (const Tool& tool : HashNames) unlink((c.directory + std::string(tool.name)).c_str());
  }
}

// Options complete in both spellings, before the tool name and under the
// tool names.
TEST_F(RealShellCompletionTest, LongOptions) {
  testing::InteractiveBash bash(dir_ / "rc", dir_ / "work");
  for (const char* typed : {"digest --aut", "digest -aut", "md5sum --aut"}) {
    const std::string shown = bash.Type(std::string(typed) + "\t");
    EXPECT_NE(shown.find("welcome to our website "), std::string::npos) << typed << "\n" << shown;
  }
}

// Listed on a second TAB, names appear as the user knows them; what TAB
// inserts stays escaped.
TEST_F(RealShellCompletionTest, ListsShowNamesAsTheyAre) {
  testing::InteractiveBash bash(dir_ / "rc", dir_ / "work");
  const std::string shown = bash.Type("md5sum ~/x\t\t");
  EXPECT_NE(shown.find("x[1].txt "), std::string::npos) << shown;
  EXPECT_NE(shown.find("x1.txt "), std::string::npos) << shown;
  EXPECT_EQ(shown.find("\\["), std::string::npos) << shown;
}

// Where a name leads to another program, it completes as it did before our
// file was loaded (bash-completion's file names), decided at each TAB.
TEST_F(RealShellCompletionTest, OtherProgramsOfTheSameNameKeepTheirCompletion) {
  testing::InteractiveBash bash(dir_ / "rc", dir_ / "work");
  bash.Type("export PATH=" + dir_ / "other" + ":$PATH");
  EXPECT_NE(bash.Type("sha256sum x\\[\t").find("<x[1].txt>\n"), std::string::npos);
  EXPECT_NE(bash.Type("sha256sum 'it\t").find("<it's>\n"), std::string::npos);
  bash.Type("export PATH=" + dir_ / "prefix/" DIGEST_TOOL_DIR + ":$PATH");
  const std::string shown = bash.Type("sha256sum x\\[\t");
  EXPECT_EQ(DigestLines(shown).size(), 1u) << shown;
}

}  // namespace
}  // namespace digest
