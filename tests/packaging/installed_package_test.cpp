// The Debian package as a user meets it once dpkg has installed it: in each
// real shell, set up with the README's lines for /usr (bash-completion
// first in bash), a tool name completes the pattern that digests exactly
// the file meant, and the system's md5sum keeps the completion its own
// package gives it. Runs where this version of the package is installed
// (scripts/test-debian13.sh installs it in its Debian 13 root and runs these
// tests again); elsewhere each skips, saying so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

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

// Empty where dpkg has the package of this build's version installed;
// otherwise why not.
std::string NotInstalled() {
  testing::Invocation query;
  query.executable = "/usr/bin/dpkg-query";
  query.argv = {"dpkg-query", "-W", "-f=${Status} ${Version}", "digest"};
  const testing::Outcome outcome = testing::Run(query);
  if (outcome.out == "install ok installed " DIGEST_VERSION) return "";
  return "the package digest " DIGEST_VERSION
         " is not installed here (scripts/test-debian13.sh installs it in its Debian 13 root)";
}

std::string ShellName(const ::testing::TestParamInfo<Kind>& info) {
  return InteractiveShell::Name(info.param);
}

class InstalledPackageTest : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    if (const std::string why = NotInstalled(); !why.empty()) GTEST_SKIP() << why;
    dir_.MakeDir("home");
    dir_.MakeDir("work");
    dir_.WriteFile("work/x[1].txt", "the file meant");
    dir_.WriteFile("work/x1.txt", "what the pattern x[1].txt matches");
    std::string lines;
    if (GetParam() == Kind::kBash) lines = std::string("source ") + testing::kBashCompletion + "\n";
    shell_ = std::make_unique<InteractiveShell>(GetParam(), dir_ / "home", dir_ / "work",
                                                lines + testing::ReadmeLines(GetParam(), "/usr"));
  }

  testing::TempDir dir_;
  std::unique_ptr<InteractiveShell> shell_;
};

TEST_P(InstalledPackageTest, ToolNameCompletesItsFile) {
  const std::string typed = GetParam() == Kind::kFish ? "md5sum x[\t" : "md5sum x\\[\t";
  const InteractiveShell::Typed run = shell_->Type(typed);
  const std::string line = testing::StrHash(*FindTool("md5sum"), "the file meant") + "  x[1].txt";
  EXPECT_NE(run.shown.find(line + "\n"), std::string::npos) << run.ran << "\n" << run.shown;
  const std::string where = shell_->Type("command -v md5sum").shown;
  EXPECT_NE(where.find("/usr/lib/digest/bin/md5sum\n"), std::string::npos) << where;
}

TEST_P(InstalledPackageTest, SystemsToolKeepsItsOwnCompletion) {
  const std::string shown = shell_->TypeWithoutRunning("/usr/bin/md5sum --ch\t");
  EXPECT_NE(shown.find("--check"), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(Shells, InstalledPackageTest,
                         ::testing::Values(Kind::kBash, Kind::kZsh, Kind::kFish), ShellName);

}  // namespace
}  // namespace digest
