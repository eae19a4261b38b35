// Inputs of several GiB. They take most of the suite's time, so they carry
// the CTest label "slow", which `scripts/test.sh --quick` leaves out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "support/process.h"
#include "support/temp_dir.h"

namespace digest {
namespace {

using testing::Outcome;

// Sparse files just past 2 GiB and 4 GiB, where a 32-bit size or offset
// wraps: each is read in full, one named as it is and one by a pattern, and
// digested as Python's hashlib digests it. A 32-bit build without 64-bit
// file offsets fails here, at the test's own size check or at the program's
// stat (EOVERFLOW), where it would print no line.
TEST(LargeInputTest, FilesPastTwoAndFourGigabytes) {
  testing::TempDir dir;
  const struct {
    const char* name;
    std::uint64_t size;
  } files[] = {{"2g", (std::uint64_t{2} << 30) + 1}, {"4g", (std::uint64_t{4} << 30) + 4097}};
  std::string expected;
  for (const auto& file : files) {
    const std::string path = dir / file.name;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, "head", 4, 0), 4);
    ASSERT_EQ(pwrite(fd, "tail", 4, static_cast<off_t>(file.size - 4)), 4);
    close(fd);
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0) << "errno " << errno;
    ASSERT_EQ(static_cast<std::uint64_t>(status.st_size), file.size);
    testing::Invocation hashlib;
    hashlib.executable = "/usr/bin/python3";
    hashlib.argv = {"python3", "-c",
                    "import hashlib, sys\n"
                    "h = hashlib.sha1()\n"
                    "with open(sys.argv[1], 'rb') as f:\n"
                    "    for block in iter(lambda: f.read(1 << 20), b''):\n"
                    "        h.update(block)\n"
                    "print(h.hexdigest() + '  ' + sys.argv[1])\n",
                    file.name};
    hashlib.working_directory = dir.path();
    const Outcome reference = testing::Run(hashlib);
    ASSERT_EQ(reference.status, 0) << reference.err;
    expected += reference.out;
  }
  const Outcome ours = testing::RunIn(dir, {"digest", "sha1sum", "2g", "4?"});
  EXPECT_EQ(ours.out, expected);
  EXPECT_EQ(ours.status, 0);
}

// 2 GiB made on the fly and piped in, under an address-space limit of
// 256 MiB: standard input is digested as it arrives, never held whole. (The
// sanitizer and qemu-user reserve more address space than that for
// themselves; there the limit is left out.)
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
  const bool limited = !testing::kAddressSanitizer && !testing::ProgramEmulated();
  const std::string limit = limited ? "ulimit -v 262144 && " : "";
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
