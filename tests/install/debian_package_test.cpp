// The Debian package: what it holds, and what lintian says of it. Slow
// (cpack and lintian), so labelled "package" and left out of a quick run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/process.h"
#include "support/temp_dir.h"

namespace digest {
namespace {

using testing::Outcome;

TEST(DebianPackageTest, HoldsTheProgramAndItsDocumentsAndPassesLintian) {
  if (access("/usr/bin/lintian", X_OK) != 0) GTEST_SKIP() << "no lintian (Debian package lintian)";
  if (testing::kAddressSanitizer) GTEST_SKIP() << "the package is built from a release tree";
  testing::TempDir dir;
  testing::Invocation cpack;
  cpack.executable = DIGEST_CPACK_COMMAND;
  cpack.argv = {"cpack", "-G",      "DEB", "--config", DIGEST_BINARY_DIR "/CPackConfig.cmake",
                "-B",    dir.path()};
  const Outcome built = testing::Run(cpack);
  ASSERT_EQ(built.status, 0) << built.out << built.err;
  std::string deb;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename().string().starts_with("digest_" DIGEST_VERSION "_")) {
      deb = entry.path();
    }
  }
  ASSERT_TRUE(deb.ends_with(".deb")) << built.out;

  testing::Invocation contents;
  contents.executable = "/usr/bin/dpkg-deb";
  contents.argv = {"dpkg-deb", "--contents", deb};
  const std::string files = testing::Run(contents).out;
  EXPECT_NE(files.find("./usr/bin/digest\n"), std::string::npos) << files;
  EXPECT_NE(files.find("./usr/share/man/man1/digest.1.gz\n"), std::string::npos) << files;
  EXPECT_EQ(files.find("./usr/bin/md5sum"), std::string::npos) << files;
  // Debian's own documents go into the package, never into a plain install.
  EXPECT_NE(files.find("./usr/share/doc/digest/copyright\n"), std::string::npos) << files;
  EXPECT_NE(files.find("./usr/share/doc/digest/changelog.gz\n"), std::string::npos) << files;

  testing::Invocation lintian;
  lintian.executable = "/usr/bin/lintian";
  lintian.argv = {"lintian", "--fail-on", "none", deb};
  const Outcome report = testing::Run(lintian);
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(report.out, "") << "lintian found errors or warnings";
}

}  // namespace
}  // namespace digest
