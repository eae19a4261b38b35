// What `cmake --install` lays down, and the man page.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/install.h"
#include "support/known_answers.h"
#include "support/process.h"
#include "support/str_hash.h"
#include "support/temp_dir.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

using testing::CmakeInstall;
using testing::InodeOf;
using testing::InstallPath;
using testing::Outcome;

// The places of an install, from the build tree, between "/".
std::string ToolDir() { return "/" + InstallPath("tool_dir") + "/"; }
std::string BinDir() { return "/" + InstallPath("bin_dir") + "/"; }

// The tool names go to a directory of their own with the executable (unless
// the build puts them in bin/), so that installing never changes which
// md5sum a user or a script gets from bin/; bin/digest leads there.
TEST(InstallRulesTest, InstallsExecutableToolLinksManPagesAndCompletion) {
  testing::TempDir dir;
  const std::string prefix = dir / "prefix";
  const Outcome install = CmakeInstall(prefix);
  ASSERT_EQ(install.status, 0) << install.err;
  const ino_t digest = InodeOf(prefix + ToolDir() + "digest");
  ASSERT_NE(digest, 0u);
  EXPECT_EQ(InodeOf(prefix + BinDir() + "digest"), digest);
  const ino_t man_page = InodeOf(prefix + "/" + InstallPath("man_page"));
  ASSERT_NE(man_page, 0u);
  dir.WriteFile("abc.txt", "abc");
  for (const Tool& entry : HashNames) {
    const std::string tool(entry.name);
    if (ToolDir() != BinDir()) {
      EXPECT_EQ(InodeOf(prefix + BinDir() + tool), 0u) << tool << " shadows other programs";
    }
    EXPECT_EQ(InodeOf(prefix + ToolDir() + tool), digest) << tool << " is no hard link";
    EXPECT_EQ(InodeOf(prefix + "/" + InstallPath("tool_manpath") + "/man1/" + tool + ".1.gz"),
              man_page)
        << tool << ".1.gz does not lead to digest.1.gz";
    const Outcome run = testing::RunIn(dir, {"prefix" + std::string(ToolDir()) + tool, "abc.txt"});
    EXPECT_EQ(run.out, std::string(testing::AnswersFor(tool).abc) + "  abc.txt\n");
  }
  const std::string doc_dir = prefix + "/" + InstallPath("doc_dir");
  EXPECT_EQ(access((prefix + "/" + InstallPath("bash_completion")).c_str(), R_OK), 0);
  EXPECT_EQ(access((doc_dir + "/README.md").c_str(), R_OK), 0);
  // The Debian package's own documents stay in the package.
  EXPECT_NE(access((doc_dir + "/copyright").c_str(), F_OK), 0);
  EXPECT_NE(access((doc_dir + "/changelog.gz").c_str(), F_OK), 0);

  // Installing again makes the links anew, to the executable now there.
  const std::string executable = prefix + ToolDir() + "digest";
  ASSERT_EQ(unlink(executable.c_str()), 0);
  testing::PlaceExecutable(executable);
  ASSERT_EQ(CmakeInstall(prefix).status, 0);
  EXPECT_EQ(InodeOf(prefix + ToolDir() + "md5sum"), InodeOf(executable));
  EXPECT_EQ(InodeOf(prefix + ToolDir() + "sha3sum512"), InodeOf(executable));
}

TEST(InstallRulesTest, NeverReplacesAForeignToolOfTheSameName) {
  testing::TempDir dir;
  const std::string prefix = dir / "prefix";
  std::filesystem::create_directories(prefix + ToolDir());
  ASSERT_TRUE(std::filesystem::is_directory(prefix + ToolDir()));
  dir.WriteFile("prefix" + std::string(ToolDir()) + "md5sum", "#!/bin/sh\necho not ours\n");
  const Outcome install = CmakeInstall(prefix);
  EXPECT_EQ(install.status, 0);
  EXPECT_NE(install.err.find("Not replacing"), std::string::npos) << install.err;
  EXPECT_EQ(testing::ReadFile(prefix + ToolDir() + "md5sum"), "#!/bin/sh\necho not ours\n");
  EXPECT_EQ(InodeOf(prefix + ToolDir() + "sha1sum"), InodeOf(prefix + ToolDir() + "digest"));
  // Nor when installing again.
  ASSERT_EQ(CmakeInstall(prefix).status, 0);
  EXPECT_EQ(testing::ReadFile(prefix + ToolDir() + "md5sum"), "#!/bin/sh\necho not ours\n");
}

// Every path under `root`, each directory marked with a "/", and each
// file's contents.
std::vector<std::string> Tree(const std::string& root) {
  std::vector<std::string> tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string path = entry.path().string().substr(root.size());
    if (entry.is_directory() && !entry.is_symlink()) {
      tree.push_back(path + "/");
    } else if (entry.is_symlink()) {
      tree.push_back(path + " -> " + std::filesystem::read_symlink(entry.path()).string());
    } else {
      tree.push_back(path + ": " + testing::ReadFile(entry.path().string()));
    }
  }
  std::sort(tree.begin(), tree.end());
  return tree;
}

// The README's one step undoes an install, twice made, whole: every file,
// link and directory it made goes, and what was there before stays, a
// foreign file under a tool's name and directories it shares included.
TEST(InstallRulesTest, UninstallLeavesThePrefixAsItWas) {
  testing::TempDir dir;
  const std::string prefix = dir / "prefix";
  std::filesystem::create_directories(prefix + ToolDir());
  std::filesystem::create_directories(prefix + "/share/man/man1");
  dir.WriteFile("prefix" + std::string(ToolDir()) + "md5sum", "not ours");
  dir.WriteFile("prefix/share/man/man1/other.1", "another program's page");
  const std::vector<std::string> before = Tree(prefix);
  ASSERT_EQ(CmakeInstall(prefix).status, 0);
  ASSERT_EQ(CmakeInstall(prefix).status, 0);
  ASSERT_GT(Tree(prefix).size(), before.size() + 20);
  testing::Invocation uninstall;
  uninstall.executable = "/bin/sh";
  uninstall.argv = {"sh", prefix + "/" + InstallPath("uninstall")};
  const Outcome undone = testing::Run(uninstall);
  EXPECT_EQ(undone.status, 0) << undone.err;
  EXPECT_EQ(Tree(prefix), before);
}

TEST(InstallRulesTest, HonoursDestdir) {
  testing::TempDir dir;
  ASSERT_EQ(CmakeInstall("/opt/digest-test", dir / "stage").status, 0);
  const std::string root = dir / "stage/opt/digest-test";
  EXPECT_NE(InodeOf(root + ToolDir() + "sha512sum"), 0u);
  EXPECT_EQ(InodeOf(root + ToolDir() + "sha512sum"), InodeOf(root + BinDir() + "digest"));
  EXPECT_NE(access("/opt/digest-test", F_OK), 0) << "installed outside DESTDIR";
}

// The man page of an install as man renders it, for the output device
// `device` ("utf8" or "ascii"), in lines long enough that no path is cut.
Outcome RenderManPage(const std::string& prefix, const std::string& device) {
  testing::Invocation inv;
  inv.executable = "/bin/sh";
  inv.argv = {"sh", "-c", "gzip -dc \"$0\" | groff -ww -man -t -rLL=400n -rHY=0 -P-cbou -T \"$1\"",
              prefix + "/" + InstallPath("man_page"), device};
  inv.environment = {{"LC_ALL", "C"}, {"LANG", std::nullopt}};
  return testing::Run(inv);
}

// Rendered as man renders it in a UTF-8 locale, and in the C locale (ASCII
// alone), where the installer's Chinese messages have no glyphs.
TEST(InstallRulesTest, ManPageRendersWithoutWarnings) {
  ASSERT_EQ(access("/usr/bin/groff", X_OK), 0) << "no groff (package groff-base)";
  testing::TempDir dir;
  ASSERT_EQ(CmakeInstall(dir / "prefix").status, 0);
  for (const std::string device : {"utf8", "ascii"}) {
    const Outcome outcome = RenderManPage(dir / "prefix", device);
    EXPECT_EQ(outcome.status, 0) << device;
    EXPECT_EQ(outcome.err, "") << device;
    const bool ascii = std::all_of(outcome.out.begin(), outcome.out.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (device == "ascii") {
      EXPECT_TRUE(ascii);
      EXPECT_NE(outcome.out.find("[wei]"), std::string::npos);
    } else {
      EXPECT_NE(outcome.out.find("\xe4\xb8\xba"), std::string::npos) << "no \u4E3A";
    }
  }
}

// The man page and the completion's set-up file name the places of their
// own install, whatever the prefix (here one with a blank, which the lines
// to copy quote), and the version of the build, as the documents check of
// the plain build and of the packages finds.
TEST(InstallRulesTest, DocumentsNameTheirOwnInstall) {
  testing::TempDir dir;
  const std::string prefix = dir / "a prefix";
  ASSERT_EQ(CmakeInstall(prefix).status, 0);
  testing::Invocation check;
  check.executable = DIGEST_SOURCE_DIR "/scripts/check-documents.py";
  check.argv = {"check-documents.py", "", prefix, DIGEST_BINARY_DIR, DIGEST_VERSION};
  const Outcome checked = testing::Run(check);
  EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
}

}  // namespace
}  // namespace digest
