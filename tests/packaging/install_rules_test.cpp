// What `cmake --install` lays down, and the man page.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

constexpr char kToolDir[] = "/" DIGEST_TOOL_DIR "/";

// The tool names go to a directory of their own with the executable (unless
// the build puts them in bin/), so that installing never changes which
// md5sum a user or a script gets from bin/; bin/digest leads there.
TEST(InstallRulesTest, InstallsExecutableToolLinksManPagesAndCompletion) {
  testing::TempDir dir;
  const std::string prefix = dir / "prefix";
  const Outcome install = CmakeInstall(prefix);
  ASSERT_EQ(install.status, 0) << install.err;
  const ino_t digest = InodeOf(prefix + kToolDir + "digest");
  ASSERT_NE(digest, 0u);
  EXPECT_EQ(InodeOf(prefix + "/" DIGEST_BIN_DIR "/digest"), digest);
  const ino_t man_page = InodeOf(prefix + "/share/man/man1/digest.1.gz");
  ASSERT_NE(man_page, 0u);
  dir.WriteFile("abc.txt", "abc");
  for (const Tool& entry : HashNames) {
    const std::string tool(entry.name);
    if (std::string(DIGEST_TOOL_DIR) != DIGEST_BIN_DIR) {
      EXPECT_EQ(InodeOf(prefix + "/" DIGEST_BIN_DIR "/" + tool), 0u)
          << tool << " shadows other programs";
    }
    EXPECT_EQ(InodeOf(prefix + kToolDir + tool), digest) << tool << " is no hard link";
    EXPECT_EQ(InodeOf(prefix + "/" DIGEST_TOOL_MAN_DIR "/" + tool + ".1.gz"), man_page)
        << tool << ".1.gz does not lead to digest.1.gz";
    const Outcome run = testing::RunIn(dir, {"prefix" + std::string(kToolDir) + tool, "abc.txt"});
    EXPECT_EQ(run.out, std::string(testing::AnswersFor(tool).abc) + "  abc.txt\n");
  }
  EXPECT_EQ(access((prefix + "/share/bash-completion/completions/digest").c_str(), R_OK), 0);
  EXPECT_EQ(access((prefix + "/share/doc/digest/README.md").c_str(), R_OK), 0);
  // The Debian package's own documents stay in the package.
  EXPECT_NE(access((prefix + "/share/doc/digest/copyright").c_str(), F_OK), 0);
  EXPECT_NE(access((prefix + "/share/doc/digest/changelog.gz").c_str(), F_OK), 0);

  // Installing again makes the links anew, to the executable now there.
  const std::string executable = prefix + kToolDir + "digest";
  ASSERT_EQ(unlink(executable.c_str()), 0);
  testing::PlaceExecutable(executable);
  ASSERT_EQ(CmakeInstall(prefix).status, 0);
  EXPECT_EQ(InodeOf(prefix + kToolDir + "md5sum"), InodeOf(executable));
  EXPECT_EQ(InodeOf(prefix + kToolDir + "sha3sum512"), InodeOf(executable));
}

TEST(InstallRulesTest, NeverReplacesAForeignToolOfTheSameName) {
  testing::TempDir dir;
  const std::string prefix = dir / "prefix";
  std::filesystem::create_directories(prefix + kToolDir);
  ASSERT_TRUE(std::filesystem::is_directory(prefix + kToolDir));
  dir.WriteFile("prefix" + std::string(kToolDir) + "md5sum", "#!/bin/sh\necho not ours\n");
  const Outcome install = CmakeInstall(prefix);
  EXPECT_EQ(install.status, 0);
  EXPECT_NE(install.err.find("Not replacing"), std::string::npos) << install.err;
  EXPECT_EQ(testing::ReadFile(prefix + kToolDir + "md5sum"), "#!/bin/sh\necho not ours\n");
  EXPECT_EQ(InodeOf(prefix + kToolDir + "sha1sum"), InodeOf(prefix + kToolDir + "digest"));
  // Nor when installing again.
  ASSERT_EQ(CmakeInstall(prefix).status, 0);
  EXPECT_EQ(testing::ReadFile(prefix + kToolDir + "md5sum"), "#!/bin/sh\necho not ours\n");
}

TEST(InstallRulesTest, HonoursDestdir) {
  testing::TempDir dir;
  ASSERT_EQ(CmakeInstall("/opt/digest-test", dir / "stage").status, 0);
  const std::string root = dir / "stage/opt/digest-test";
  EXPECT_NE(InodeOf(root + kToolDir + "sha512sum"), 0u);
  EXPECT_EQ(InodeOf(root + kToolDir + "sha512sum"), InodeOf(root + "/" DIGEST_BIN_DIR "/digest"));
  EXPECT_NE(access("/opt/digest-test", F_OK), 0) << "installed outside DESTDIR";
}

// The man page of an install as man renders it, for the output device
// `device` ("utf8" or "ascii"), in lines long enough that no path is cut.
Outcome RenderManPage(const std::string& prefix, const std::string& device) {
  testing::Invocation inv;
  inv.executable = "/bin/sh";
  inv.argv = {"sh", "-c", "gzip -dc \"$0\" | groff -ww -man -t -rLL=400n -rHY=0 -P-cbou -T \"$1\"",
              prefix + "/share/man/man1/digest.1.gz", device};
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

// The man page and the completion's set-up file name the directories of
// their own install, whatever the prefix (here one with a blank, which the
// lines to copy quote), and the version of the build.
TEST(InstallRulesTest, DocumentsNameTheirOwnInstall) {
  testing::TempDir dir;
  const std::string prefix = dir / "a prefix";
  ASSERT_EQ(CmakeInstall(prefix).status, 0);
  const std::string page = RenderManPage(prefix, "utf8").out;
  const std::string quoted = "'" + prefix + "/";
  const std::string tool_dir = std::string(DIGEST_TOOL_DIR);
  for (const std::string& line : {
           "export PATH=" + quoted + tool_dir + "':$PATH",
           "source " + quoted + "share/digest/completion.bash'",
           "fpath=(" + quoted + "share/zsh/vendor-completions' $fpath)",
           "set -p fish_complete_path " + quoted + "share/fish/vendor_completions.d'",
           prefix + "/share/doc/digest/README.md",
           std::string("digest ") + DIGEST_VERSION,
       }) {
    EXPECT_NE(page.find(line), std::string::npos) << line << "\n" << page;
  }
  EXPECT_EQ(page.find("/usr/local"), std::string::npos) << page;
  const std::string setup = testing::ReadFile(prefix + "/share/digest/completion.bash");
  EXPECT_NE(setup.find("#   source " + quoted + "share/digest/completion.bash'\n"),
            std::string::npos)
      << setup;
}

}  // namespace
}  // namespace digest
