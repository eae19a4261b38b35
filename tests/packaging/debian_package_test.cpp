// The Debian package of this machine's architecture, as scripts/package.sh
// makes it: built from two copies of the sources at different paths, at
// different times, it is the same byte for byte; and it passes
// scripts/check-package.sh (lintian at every level, what it declares, the
// tool names known to dpkg, no maintainer script, the tools' digests).
// Slow (two builds and lintian), so labelled "package" and left out of a
// quick run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/process.h"
#include "support/temp_dir.h"

namespace digest {
namespace {

using testing::Outcome;

// Copies the sources, less build trees and git's own files, to `to`.
void CopySources(const std::string& to) {
  std::filesystem::create_directories(to);
  testing::Invocation copy;
  copy.executable = "/bin/sh";
  copy.argv = {"sh", "-c",
               "tar -C \"$0\" --exclude=./build --exclude=./.git -cf - . | tar -C \"$1\" -xf -",
               DIGEST_SOURCE_DIR, to};
  const Outcome copied = testing::Run(copy);
  ASSERT_EQ(copied.status, 0) << copied.err;
}

// Runs scripts/package.sh in the sources at `sources` under the file mode
// mask `umask`; the path of the package it made, or "" after a failure.
std::string BuildPackage(const std::string& sources, const std::string& umask) {
  testing::Invocation build;
  build.executable = "/bin/sh";
  build.argv = {"sh", "-c", "umask " + umask + " && exec scripts/package.sh"};
  build.working_directory = sources;
  // The last commit's time, as the script takes it in a git checkout.
  build.environment = {{"SOURCE_DATE_EPOCH", "1765800000"}};
  const Outcome built = testing::Run(build);
  EXPECT_EQ(built.status, 0) << built.err;
  std::string deb = built.out;
  while (deb.ends_with('\n')) deb.pop_back();
  EXPECT_TRUE(deb.ends_with(".deb")) << built.out << built.err;
  return built.status == 0 ? deb : "";
}

TEST(DebianPackageTest, SameBytesFromTwoCopiesAndChecked) {
  if (testing::kAddressSanitizer) GTEST_SKIP() << "the package is built from a release tree";
  testing::TempDir dir;
  const std::string first = dir / "a";
  const std::string second = dir / "second/copy/at/a/longer/path";
  CopySources(first);
  CopySources(second);
  const std::string first_deb = BuildPackage(first, "022");
  // A second later, with group-writable files: times and modes differ.
  sleep(1);
  const std::string second_deb = BuildPackage(second, "002");
  ASSERT_FALSE(first_deb.empty());
  ASSERT_FALSE(second_deb.empty());
  EXPECT_EQ(testing::ReadFile(first_deb), testing::ReadFile(second_deb))
      << first_deb << " and " << second_deb << " differ";

  testing::Invocation check;
  check.executable = DIGEST_SOURCE_DIR "/scripts/check-package.sh";
  check.argv = {"check-package.sh", first_deb};
  const Outcome checked = testing::Run(check);
  EXPECT_EQ(checked.status, 0) << checked.err;
}

}  // namespace
}  // namespace digest
