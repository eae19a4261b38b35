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

// 2 GiB made on the fly and piped in, under an address-space limit of
// 256 MiB: standard input is digested as it arrives, never held whole.
// Python's hashlib, fed the same bytes without the white space at the ends,
// gives the expected digest.
TEST(LargeInputTest, TwoGigabytesOnStandardInputInBoundedMemory) {
  testing::TempDir dir;
  testing::PlaceExecutable(dir / "sha1sum");
  const std::string generator =
      "import hashlib, random, sys\n"
      "block = bytearray(random.Random(20261215).randbytes(1 << 20))\n"
      "block[0] = block[-1] = ord('x')  # no white space at the ends of the trimmed bytes\n"
      "out = sys.stdout.buffer\n"
      "out.write(b'\\n \\xe3\\x80\\x80\\t')\n"
      "expected = hashlib.sha1()\n"
      "for _ in range(2048):\n"
      "    out.write(block)\n"
      "    expected.update(block)\n"
      "out.write(b' \\xc2\\xa0\\r\\n')\n"
      "out.flush()\n"
      "open('expected', 'w').write(expected.hexdigest() + '\\n')\n";
  dir.WriteFile("generate.py", generator);
  const std::string limit = testing::kAddressSanitizer ? "" : "ulimit -v 262144 && ";
  testing::Invocation inv;
  inv.executable = "/bin/sh";
  inv.argv = {"sh", "-c", "python3 generate.py | (" + limit + "exec ./sha1sum)"};
  inv.working_directory = dir.path();
  const Outcome outcome = testing::Run(inv);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, testing::ReadFile(dir / "expected"));
  EXPECT_EQ(outcome.out.size(), 41u);
}

}  // namespace
}  // namespace digest
