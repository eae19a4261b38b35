// Which tool a run uses: the executable's own name first, then the first
// argument; and when the run ends without a word.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/known_answers.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

using testing::AnswersFor;
using testing::Outcome;

class DispatchTest : public ::testing::Test {
 protected:
  // Runs the program under `argv[0]`, with "abc" on standard input.
  Outcome RunAs(std::vector<std::string> argv) { return testing::RunIn(dir_, argv, "abc"); }

  testing::TempDir dir_;
};

// Standard input, and a file named after the tool given as first argument.
TEST_F(DispatchTest, EveryToolByItsOwnNameAndByFirstArgument) {
  dir_.WriteFile("a.txt", "abc");
  for (const Tool& tool : HashNames) {
    const std::string name(tool.name);
    const std::string expected = std::string(AnswersFor(name).abc) + "\n";
    EXPECT_EQ(RunAs({name}).out, expected) << name;
    EXPECT_EQ(RunAs({"digest", name}).out, expected) << name;
    const Outcome file = RunAs({"digest", name, "a.txt"});
    EXPECT_EQ(file.out, std::string(AnswersFor(name).abc) + "  a.txt\n") << name;
    EXPECT_EQ(file.status, 0) << name;
  }
}

TEST_F(DispatchTest, ExtensionOfTheExecutableIsIgnored) {
  const std::string md5_abc = std::string(AnswersFor("md5sum").abc) + "\n";
  for (const std::string name : {"md5sum.exe", "md5sum.bin", "md5sum."}) {
    EXPECT_EQ(RunAs({name}).out, md5_abc) << name;
  }
  // Names that keep an extension, or lose everything, are no tool names.
  for (const std::string name : {"md5sum.tar.gz", ".md5sum", "MD5SUM", "md5sum-x"}) {
    EXPECT_EQ(RunAs({name}).out, "") << name;
    EXPECT_EQ(RunAs({name, "sha1sum"}).out, std::string(AnswersFor("sha1sum").abc) + "\n") << name;
  }
}

TEST_F(DispatchTest, ExecutableNameWinsOverFirstArgument) {
  dir_.WriteFile("a.txt", "abc");
  dir_.WriteFile("sha1sum", "");
  const Outcome outcome = RunAs({"md5sum", "sha1sum", "a.txt"});
  EXPECT_EQ(outcome.out, std::string(AnswersFor("md5sum").abc) + "  a.txt\n" +
                             AnswersFor("md5sum").empty + "  sha1sum\n");
}

TEST_F(DispatchTest, NoToolMeansSilence) {
  dir_.WriteFile("a.txt", "abc");
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"SHA256SUM", "a.txt"}, {"a.txt"}, {"-"}}) {
    std::vector<std::string> argv = {"digest"};
    argv.insert(argv.end(), args.begin(), args.end());
    const Outcome outcome = RunAs(argv);
    EXPECT_EQ(outcome.out, "") << ::testing::PrintToString(args);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, 0);
  }
}

// Without /proc (a chroot, a minimal container) the executable's path
// cannot be read: the tool's name comes from the name the run was started
// under, by the same rule; the installer, which must link to the running
// file itself, links nothing and ends with status 1, saying nothing.
TEST_F(DispatchTest, WithoutProcTheNameStartedUnderChooses) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs over /proc needs root";
  if (testing::kAddressSanitizer) GTEST_SKIP() << "the sanitizer's runtime needs /proc";
  if (testing::ProgramEmulated()) GTEST_SKIP() << "qemu-user answers /proc/self/exe itself";
  dir_.WriteFile("a.txt", "abc");
  dir_.MakeDir("links");
  const std::string sha256 = AnswersFor("sha256sum").abc;
  const struct {
    std::vector<std::string> argv;
    bool with_proc;
    std::string out;
    int status;
  } cases[] = {
      {{"sha256sum", "a.txt"}, false, sha256 + "  a.txt\n", 0},
      {{"sha256sum"}, false, sha256 + "\n", 0},
      {{"/opt/tools/sha256sum.exe"}, false, sha256 + "\n", 0},
      {{"digest", "sha256sum", "a.txt"}, false, sha256 + "  a.txt\n", 0},
      {{"digest"}, false, "", 0},
      {{"digest", "-install", dir_ / "links"}, false, "", 1},
      // With /proc, the file's own name ("digest") chooses.
      {{"/opt/tools/sha256sum.exe"}, true, "", 0},
  };
  for (const auto& c : cases) {
    const std::string what = ::testing::PrintToString(c.argv);
    testing::Invocation inv;
    inv.argv = c.argv;
    inv.input = "abc";
    inv.working_directory = dir_.path();
    inv.without_proc = !c.with_proc;
    const Outcome outcome = testing::Run(inv);
    if (outcome.status == testing::kNoMount) GTEST_SKIP() << "no tmpfs could be mounted on /proc";
    EXPECT_EQ(outcome.out, c.out) << what;
    EXPECT_EQ(outcome.err, "") << what;
    EXPECT_EQ(outcome.status, c.status) << what;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir_ / "links"));
}

// The executable's path is read whole whatever its length: from a path
// longer than any first guess at its size, the name still selects the tool.
TEST_F(DispatchTest, LongExecutablePath) {
  std::string directory;
  while (dir_.path().size() + directory.size() < 600) directory += std::string(60, 'd') + "/";
  std::filesystem::create_directories(dir_ / directory);
  for (const std::string name : {"md5sum", "sha3sum512"}) {
    const std::string path = directory + name;
    EXPECT_EQ(RunAs({path}).out, std::string(AnswersFor(name).abc) + "\n") << path.size();
  }
}

}  // namespace
}  // namespace digest
