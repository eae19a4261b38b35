// Random files digested by this program and by independent implementations:
// the system's own sum tools, and Python's built-in SHA-3.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

namespace digest {
namespace {

// Each test starts with forty fresh files in its own directory. Both programs run with that
// directory as their working directory, so the names in their output lines match as well as the
// digests.
class DifferentialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::mt19937_64 random(20261215);  // fixed: failures must reproduce
    std::uniform_int_distribution<std::size_t> size(0, 100 * 1024);
    for (int i = 0; i < 40; ++i) {
      char name[16];
      // Two digits keep byte order equal to creation order, f02 before f10, so the program's
      // sorted output lines up with tools that print in argument order.
      std::snprintf(name, sizeof name, "f%02d", i);
      // f00 is empty, so the zero-length case is covered whatever sizes are drawn for the rest.
      std::string contents(i == 0 ? 0 : size(random), '\0');
      for (char& c : contents) c = static_cast<char>(random());
      dir_.WriteFile(name, contents);
      names_.push_back(name);
    }
  }

  std::string Ours(const std::string& tool) {
    return testing::RunIn(dir_, {"digest", tool, "f*"}).out;
  }

  testing::TempDir dir_;
  std::vector<std::string> names_;
};

TEST_F(DifferentialTest, SystemSumTools) {
  for (const std::string tool : {"md5sum", "sha1sum", "sha256sum", "sha384sum", "sha512sum"}) {
    const std::string system = "/usr/bin/" + tool;
    // A missing tool fails the test instead of passing unnoticed, and the loop goes on so that the
    // others are still compared.
    if (access(system.c_str(), X_OK) != 0) {
      ADD_FAILURE() << "no " << system << " to compare with (package coreutils)";
      continue;
    }
    testing::Invocation inv;
    inv.executable = system;
    inv.argv = {tool};
    inv.argv.insert(inv.argv.end(), names_.begin(), names_.end());
    inv.working_directory = dir_.path();
    const testing::Outcome theirs = testing::Run(inv);
    ASSERT_EQ(theirs.status, 0) << theirs.err;
    EXPECT_EQ(Ours(tool), theirs.out) << tool;
  }
}

TEST_F(DifferentialTest, PythonSha3) {
  // Python's own SHA-3 (module _sha3), not a second path into libcrypto; one
  // interpreter for all four sizes.
  const std::string script =
      "import sys\n"
      "try:\n"
      "    import _sha3 as sha3\n"
      "except ImportError:\n"
      "    import hashlib as sha3\n"
      "for bits in ('224', '256', '384', '512'):\n"
      "    for name in sys.argv[1:]:\n"
      "        data = open(name, 'rb').read()\n"
      "        print(getattr(sha3, 'sha3_' + bits)(data).hexdigest() + '  ' + name)\n";
  testing::Invocation inv;
  inv.executable = "/usr/bin/env";
  inv.argv = {"env", "python3", "-c", script};
  inv.argv.insert(inv.argv.end(), names_.begin(), names_.end());
  inv.working_directory = dir_.path();
  const testing::Outcome theirs = testing::Run(inv);
  // env exits with 127 when it cannot find the command, which tells an absent interpreter from a
  // script that failed.
  if (theirs.status == 127) GTEST_SKIP() << "python3 is not installed";
  ASSERT_EQ(theirs.status, 0) << theirs.err;
  std::string ours;
  // The script finishes all files for one size before the next, so joining the runs from 224 to
  // 512 gives the same text.
  for (const std::string bits : {"224", "256", "384", "512"}) ours += Ours("sha3sum" + bits);
  EXPECT_EQ(ours, theirs.out);
}

}  // namespace
}  // namespace digest
