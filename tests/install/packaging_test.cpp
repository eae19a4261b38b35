// What `cmake --install` lays down, the man page and the shell completion.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/known_answers.h"
#include "support/process.h"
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

TEST(PackagingTest, InstallsExecutableToolLinksManPagesAndCompletion) {
  testing::TempDir dir;
  const std::string prefix = dir / "prefix";
  const Outcome install = CmakeInstall(prefix);
  ASSERT_EQ(install.status, 0) << install.err;
  const ino_t digest = InodeOf(prefix + "/bin/digest");
  ASSERT_NE(digest, 0u);
  dir.WriteFile("abc.txt", "abc");
  for (const Tool& entry : HashNames) {
    const std::string tool(entry.name);
    EXPECT_EQ(InodeOf(prefix + "/bin/" + tool), digest) << tool << " is no hard link";
    EXPECT_EQ(InodeOf(prefix + "/share/man/man1/" + tool + ".1"),
              InodeOf(prefix + "/share/man/man1/digest.1"))
        << tool << ".1 does not lead to digest.1";
    testing::Invocation run;
    run.executable = prefix + "/bin/" + tool;
    run.argv = {tool, "abc.txt"};
    run.working_directory = dir.path();
    EXPECT_EQ(testing::Run(run).out, std::string(testing::AnswersFor(tool).abc) + "  abc.txt\n");
  }
  EXPECT_EQ(access((prefix + "/share/bash-completion/completions/digest").c_str(), R_OK), 0);

  // Installing again replaces our own links and keeps them working.
  ASSERT_EQ(CmakeInstall(prefix).status, 0);
  EXPECT_EQ(InodeOf(prefix + "/bin/md5sum"), InodeOf(prefix + "/bin/digest"));
}

TEST(PackagingTest, NeverReplacesAForeignToolOfTheSameName) {
  testing::TempDir dir;
  const std::string prefix = dir / "prefix";
  dir.MakeDir("prefix");
  dir.MakeDir("prefix/bin");
  dir.WriteFile("prefix/bin/md5sum", "#!/bin/sh\necho not ours\n");
  const Outcome install = CmakeInstall(prefix);
  EXPECT_EQ(install.status, 0);
  EXPECT_NE(install.err.find("Not replacing"), std::string::npos) << install.err;
  EXPECT_EQ(testing::ReadFile(prefix + "/bin/md5sum"), "#!/bin/sh\necho not ours\n");
  EXPECT_EQ(InodeOf(prefix + "/bin/sha1sum"), InodeOf(prefix + "/bin/digest"));
}

TEST(PackagingTest, HonoursDestdir) {
  testing::TempDir dir;
  ASSERT_EQ(CmakeInstall("/opt/digest-test", dir / "stage").status, 0);
  EXPECT_NE(InodeOf(dir / "stage/opt/digest-test/bin/sha512sum"), 0u);
  EXPECT_EQ(InodeOf(dir / "stage/opt/digest-test/bin/sha512sum"),
            InodeOf(dir / "stage/opt/digest-test/bin/digest"));
  EXPECT_NE(access("/opt/digest-test", F_OK), 0) << "installed outside DESTDIR";
}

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
// completed, and returns the candidates one per line.
std::string Complete(const std::vector<std::string>& words, const std::string& cwd) {
  std::string array;
  for (const std::string& word : words) array += " '" + word + "'";
  testing::Invocation inv;
  inv.executable = "/bin/bash";
  inv.argv = {"bash", "-c",
              "source " DIGEST_BINARY_DIR "/completion/digest; COMP_WORDS=(" + array +
                  "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _digest; "
                  "printf '%s\\n' \"${COMPREPLY[@]}\" | sort"};
  inv.working_directory = cwd;
  return testing::Run(inv).out;
}

TEST(PackagingTest, CompletionOffersToolsOptionsAndDirectories) {
  testing::TempDir dir;
  dir.MakeDir("dir1");
  dir.WriteFile("file1", "");
  EXPECT_EQ(Complete({"digest", "sha3s"}, dir.path()),
            "sha3sum224\nsha3sum256\nsha3sum384\nsha3sum512\n");
  EXPECT_EQ(Complete({"digest", "-"}, dir.path()), "-author\n-help\n-install\n");
  EXPECT_EQ(Complete({"digest", "-install", ""}, dir.path()), "dir1\n");
  EXPECT_EQ(Complete({"digest", "--install=d"}, dir.path()), "--install=dir1\n");
  EXPECT_EQ(Complete({"digest", "-author", "md"}, dir.path()), "md5sum\n");
  // After the tool name the shell's own file-name completion takes over.
  EXPECT_EQ(Complete({"digest", "md5sum", "fi"}, dir.path()), "\n");
}

}  // namespace
}  // namespace digest
