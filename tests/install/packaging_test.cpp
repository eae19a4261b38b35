// What `cmake --install` lays down, the man page and the shell completion.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/known_answers.h"
#include "support/process.h"
#include "support/str_hash.h"
#include "support/temp_dir.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

using testing::InodeOf;
using testing::Outcome;

Outcome CmakeInstall(const std::string& prefix, const std::string& destdir = "") {
  testing::Invocation inv;
  inv.executable = DIGEST_CMAKE_COMMAND;
  inv.argv = {"cmake", "--install", DIGEST_BINARY_DIR, "--prefix", prefix};
  if (!destdir.empty()) inv.environment = {{"DESTDIR", destdir}};
  return testing::Run(inv);
}

// By default the tool names go to lib/digest/bin, so that installing never
// changes which md5sum (or any other name) a user or a script gets from bin/.
TEST(PackagingTest, InstallsExecutableToolLinksManPagesAndCompletion) {
  testing::TempDir dir;
  const std::string prefix = dir / "prefix";
  const Outcome install = CmakeInstall(prefix);
  ASSERT_EQ(install.status, 0) << install.err;
  const ino_t digest = InodeOf(prefix + "/bin/digest");
  ASSERT_NE(digest, 0u);
  const ino_t man_page = InodeOf(prefix + "/share/man/man1/digest.1.gz");
  ASSERT_NE(man_page, 0u);
  dir.WriteFile("abc.txt", "abc");
  for (const Tool& entry : HashNames) {
    const std::string tool(entry.name);
    EXPECT_EQ(InodeOf(prefix + "/bin/" + tool), 0u) << tool << " shadows other programs in bin/";
    EXPECT_EQ(InodeOf(prefix + "/lib/digest/bin/" + tool), digest) << tool << " is no hard link";
    EXPECT_EQ(InodeOf(prefix + "/lib/digest/man/man1/" + tool + ".1.gz"), man_page)
        << tool << ".1.gz does not lead to digest.1.gz";
    const Outcome run = testing::RunIn(dir, {"prefix/lib/digest/bin/" + tool, "abc.txt"});
    EXPECT_EQ(run.out, std::string(testing::AnswersFor(tool).abc) + "  abc.txt\n");
  }
  EXPECT_EQ(access((prefix + "/share/bash-completion/completions/digest").c_str(), R_OK), 0);
  EXPECT_EQ(access((prefix + "/share/doc/digest/README.md").c_str(), R_OK), 0);
  // The Debian package's own documents stay in the package.
  EXPECT_NE(access((prefix + "/share/doc/digest/copyright").c_str(), F_OK), 0);
  EXPECT_NE(access((prefix + "/share/doc/digest/changelog.gz").c_str(), F_OK), 0);

  // Installing again replaces our own links and keeps them working.
  ASSERT_EQ(CmakeInstall(prefix).status, 0);
  EXPECT_EQ(InodeOf(prefix + "/lib/digest/bin/md5sum"), InodeOf(prefix + "/bin/digest"));
}

TEST(PackagingTest, NeverReplacesAForeignToolOfTheSameName) {
  testing::TempDir dir;
  const std::string prefix = dir / "prefix";
  for (const char* d : {"prefix", "prefix/lib", "prefix/lib/digest", "prefix/lib/digest/bin"}) {
    dir.MakeDir(d);
  }
  dir.WriteFile("prefix/lib/digest/bin/md5sum", "#!/bin/sh\necho not ours\n");
  const Outcome install = CmakeInstall(prefix);
  EXPECT_EQ(install.status, 0);
  EXPECT_NE(install.err.find("Not replacing"), std::string::npos) << install.err;
  EXPECT_EQ(testing::ReadFile(prefix + "/lib/digest/bin/md5sum"), "#!/bin/sh\necho not ours\n");
  EXPECT_EQ(InodeOf(prefix + "/lib/digest/bin/sha1sum"), InodeOf(prefix + "/bin/digest"));
}

TEST(PackagingTest, HonoursDestdir) {
  testing::TempDir dir;
  ASSERT_EQ(CmakeInstall("/opt/digest-test", dir / "stage").status, 0);
  const std::string root = dir / "stage/opt/digest-test";
  EXPECT_NE(InodeOf(root + "/lib/digest/bin/sha512sum"), 0u);
  EXPECT_EQ(InodeOf(root + "/lib/digest/bin/sha512sum"), InodeOf(root + "/bin/digest"));
  EXPECT_NE(access("/opt/digest-test", F_OK), 0) << "installed outside DESTDIR";
}

// The Debian package as scripts/package.sh builds it, from this build tree.
TEST(PackagingTest, ManPageRendersWithoutWarnings) {
  testing::Invocation inv;
  inv.executable = "/usr/bin/groff";
  inv.argv = {"groff", "-ww", "-man", "-t", "-z", "-T", "utf8", DIGEST_SOURCE_DIR "/doc/digest.1"};
  ASSERT_EQ(access(inv.executable.c_str(), X_OK), 0) << "no groff (package groff-base)";
  const Outcome outcome = testing::Run(inv);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
}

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

TEST(PackagingTest, CompletionOffersToolsOptionsAndDirectories) {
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
TEST(PackagingTest, CompletedPathsDigestExactlyThatFile) {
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
      {"'x[", "x[1].txt", "x\\\\\\[1\\].txt"},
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
TEST(PackagingTest, ToolNamesCompleteAsPatternsOnlyWhenTheyAreOurs) {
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

}  // namespace
}  // namespace digest
