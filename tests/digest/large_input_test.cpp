// Inputs of several GiB. They take most of the suite's time, so they carry
// the CTest label "slow", which `scripts/test.sh --quick` leaves out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/process.h"
#include "support/temp_dir.h"

namespace digest {
namespace {

using testing::Outcome;

// A sparse file past 4 GiB checks large-file reads against the system's own
// implementation.
TEST(LargeInputTest, FileOverFourGigabytesMatchesSystemSha256sum) {
  if (access("/usr/bin/sha256sum", X_OK) != 0) {
    GTEST_SKIP() << "no /usr/bin/sha256sum to compare with";
  }
  testing::TempDir dir;
  const std::string path = dir / "big";
  {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const off_t size = (off_t{4} << 30) + 4097;
    ASSERT_EQ(pwrite(fd, "head", 4, 0), 4);
    ASSERT_EQ(pwrite(fd, "tail", 4, size - 4), 4);
    close(fd);
  }
  const Outcome ours = testing::RunIn(dir, {"digest", "sha256sum", "big"});
  testing::Invocation system;
  system.executable = "/usr/bin/sha256sum";
  system.argv = {"sha256sum", "big"};
  system.working_directory = dir.path();
  const Outcome theirs = testing::Run(system);
  ASSERT_EQ(theirs.status, 0) << theirs.err;
  EXPECT_EQ(ours.out, theirs.out);
}

}  // namespace
}  // namespace digest
