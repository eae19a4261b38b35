// The link installer end to end, with a copy of the executable in a
// temporary directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/known_answers.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

using testing::InodeOf;
using testing::Outcome;

// Runs the real executable with -install in a temporary directory and compares its whole output,
// byte for byte, with text built from the HashNames table. Each test starts from SetUp's fresh
// bin/, target/ and bin/digest. Install performs the run, Messages builds the expected lines, and
// a Made predicate says which of them report success. Since a link fails where its name is already
// taken, tests that install twice into one directory expect failures the second time.
class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.MakeDir("bin");
    dir_.MakeDir("target");
    testing::PlaceExecutable(exe_);
  }

  // Runs bin/digest -install `target` from the temporary directory.
  Outcome Install(const std::string& target,
                  std::vector<std::pair<std::string, std::optional<std::string>>> env = {}) {
    testing::Invocation inv = testing::ProgramIn(dir_, {"bin/digest", "-install", target});
    inv.environment = std::move(env);
    return testing::Run(inv);
  }

  // The messages for links in `directory` (ending in "/") to `executable`,
  // one per tool in table order; `made` tells for a tool's name whether its
  // link is reported as created.
  using Made = std::function<bool(std::string_view tool)>;
  std::string Messages(const std::string& directory, const Made& made,
                       const std::string& executable) const {
    std::string text;
    // The order matters: the result is compared as one string, so the installer must report its
    // links in the table's order too.
    for (const Tool& tool : HashNames) {
      text += "为 " + directory + std::string(tool.name) + "\t<<===>>\t" + executable +
              (made(tool.name) ? " 创建了硬链接\n" : " 创建链接错误\n");
    }
    return text;
  }
  std::string Messages(const std::string& directory, const Made& made) const {
    return Messages(directory, made, exe_);
  }

  // Must stay declared before exe_, whose initializer uses it: members are initialized in
  // declaration order.
  testing::TempDir dir_;
  const std::string exe_ = dir_ / "bin/digest";
  const Made all_made_ = [](std::string_view) { return true; };
  const Made none_made_ = [](std::string_view) { return false; };
};

TEST_F(InstallTest, NineHardLinksThenNineFailures) {
  const std::string target = dir_ / "target";
  Outcome first = Install(target);
  EXPECT_EQ(first.out, Messages(target + "/", all_made_));
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(first.status, 0);
  for (const Tool& tool : HashNames) {
    // Equal inode numbers tell a hard link from a copy, which would have the same content but an
    // inode of its own.
    EXPECT_EQ(InodeOf(target + "/" + std::string(tool.name)), InodeOf(exe_)) << tool.name;
  }
  // A second run replaces nothing.
  Outcome second = Install(target + "/");
  // The trailing slash given this time is not doubled in the messages. Failed links show only in
  // the output; the status stays 0.
  EXPECT_EQ(second.out, Messages(target + "/", none_made_));
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(InodeOf(target + "/md5sum"), InodeOf(exe_));
}

// An existing name stays as it was, also where no Landlock refuses its
// replacement (a kernel without it, as strace makes it seem).
TEST_F(InstallTest, ExistingNameIsLeftUntouched) {
  const Made all_but_sha1sum = [](std::string_view tool) { return tool != "sha1sum"; };
  dir_.WriteFile("target/sha1sum", "keep");
  EXPECT_EQ(Install(dir_ / "target").out, Messages(dir_ / "target/", all_but_sha1sum));
  EXPECT_EQ(testing::ReadFile(dir_ / "target/sha1sum"), "keep");
  if (testing::kAddressSanitizer || testing::ProgramEmulated() ||
      access(testing::kStrace, X_OK) != 0) {
    GTEST_SKIP() << "no strace to run it under, or it would see another program";
  }
  // A fresh directory is needed: target/ already holds the links of the first run, so every name
  // there would fail, not just sha1sum.
  dir_.MakeDir("unconfined");
  dir_.WriteFile("unconfined/sha1sum", "keep");
  const Outcome unconfined = testing::Run(testing::UnderStrace(
      testing::ProgramIn(dir_, {"bin/digest", "-install", dir_ / "unconfined"}),
      {"-o", "/dev/null", "-e", "inject=landlock_create_ruleset:error=ENOSYS"}));
  EXPECT_EQ(unconfined.out, Messages(dir_ / "unconfined/", all_but_sha1sum));
  EXPECT_EQ(testing::ReadFile(dir_ / "unconfined/sha1sum"), "keep");
}

TEST_F(InstallTest, LinksRunAsTheirOwnTools) {
  ASSERT_EQ(Install(dir_ / "target").status, 0);
  for (const Tool& tool : HashNames) {
    const std::string name(tool.name);
    // No tool is named in the arguments, so only the link's own name can select the algorithm for
    // the "abc" on standard input.
    const Outcome outcome = testing::RunIn(dir_, {"target/" + name}, "abc");
    EXPECT_EQ(outcome.out, std::string(testing::AnswersFor(name).abc) + "\n") << name;
  }
}

TEST_F(InstallTest, DirectoryArgumentIsMadeAbsoluteAndCleaned) {
  dir_.MakeDir("sub");
  // "sub/.." cancels out, and the doubled slash and "./" collapse, which leaves the temporary
  // directory's target/ with one slash at its end.
  EXPECT_EQ(Install("sub/..//target/./", {{"PWD", std::nullopt}}).out,
            Messages(dir_ / "target/", all_made_));
  // The failures are expected: this spelling leads to the same directory, where the run above has
  // already made the links.
  EXPECT_EQ(Install(dir_.path() + "//sub/../target/.").out, Messages(dir_ / "target/", none_made_));
}

TEST_F(InstallTest, WorkingDirectoryFromPwdOnlyWhenItIsTheSameDirectory) {
  ASSERT_EQ(symlink(dir_.path().c_str(), (dir_ / "alias").c_str()), 0);
  // PWD names the working directory through a symbolic link: its name is kept.
  EXPECT_EQ(Install("target", {{"PWD", dir_ / "alias"}}).out,
            Messages(dir_ / "alias/target/", all_made_));
  // A PWD naming another directory, or a relative one, is not believed.
  EXPECT_EQ(Install("target", {{"PWD", dir_ / "bin"}}).out, Messages(dir_ / "target/", none_made_));
  EXPECT_EQ(Install("target", {{"PWD", "."}}).out, Messages(dir_ / "target/", none_made_));
}

TEST_F(InstallTest, SymbolicLinkToADirectoryKeepsItsName) {
  // The link's text is relative, so it resolves from the directory holding "via", whatever the
  // working directory is.
  ASSERT_EQ(symlink("target", (dir_ / "via").c_str()), 0);
  EXPECT_EQ(Install(dir_ / "via").out, Messages(dir_ / "via/", all_made_));
  EXPECT_EQ(InodeOf(dir_ / "target/md5sum"), InodeOf(exe_));
}

TEST_F(InstallTest, NoDirectoryMeansNoOutput) {
  dir_.WriteFile("file", "x");
  // A regular file, a missing name, and a name whose parent is missing as well.
  for (const std::string& target : {dir_ / "file", dir_ / "missing", dir_ / "missing/x"}) {
    const Outcome outcome = Install(target);
    EXPECT_EQ(outcome.out, "") << target;
    EXPECT_EQ(outcome.err, "") << target;
    EXPECT_EQ(outcome.status, 0) << target;
  }
}

TEST_F(InstallTest, ExecutableNamedAfterATool) {
  const std::string md5sum = dir_ / "bin/md5sum";
  const Outcome outcome = testing::RunIn(dir_, {"bin/md5sum", "-install", dir_ / "bin"});
  // The executable itself occupies the name md5sum in bin/, so that one link fails while the
  // others are made beside it.
  const Made all_but_itself = [](std::string_view tool) { return tool != "md5sum"; };
  // The messages name the file that was run, here bin/md5sum, so exe_ cannot be used.
  EXPECT_EQ(outcome.out, Messages(dir_ / "bin/", all_but_itself, md5sum));
}

TEST_F(InstallTest, AnotherFileSystemFailsEveryLink) {
  struct stat shm, here;
  // Equal device numbers would mean one file system, where the links would succeed and the test
  // would prove nothing.
  if (stat("/dev/shm", &shm) != 0 || stat(dir_.path().c_str(), &here) != 0 ||
      shm.st_dev == here.st_dev || access("/dev/shm", W_OK) != 0) {
    GTEST_SKIP() << "/dev/shm is not a separate writable file system here";
  }
  // A writable array, because mkdtemp replaces the X's in place with the name it chose.
  char pattern[] = "/dev/shm/digest-test.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string other = pattern;
  const Outcome outcome = Install(other);
  // Done before the checks, so that a failing one leaves no empty directory behind.
  rmdir(other.c_str());
  // A hard link cannot cross file systems, so each name is reported as failed.
  EXPECT_EQ(outcome.out, Messages(other + "/", none_made_));
  EXPECT_EQ(outcome.status, 0);
}

TEST_F(InstallTest, BannerTakesPrecedence) {
  const Outcome outcome =
      testing::RunIn(dir_, {"bin/digest", "-author", "-install", dir_ / "target"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(InodeOf(dir_ / "target/md5sum"), 0u) << "no link may be made";
  // Only the beginning is compared, since the text after it is set by the build's configuration.
  EXPECT_TRUE(outcome.out.starts_with("welcome to our website "));
}

}  // namespace
}  // namespace digest
