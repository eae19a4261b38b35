/*
 * Gives a test its own directory and the file helpers that work in it. The constructor creates the
 * directory under TMPDIR, or /tmp when that is unset or empty, and the destructor removes the
 * tree. Failures are reported to the running test rather than thrown.
 */
#include "support/temp_dir.h"

#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace digest::testing {

TempDir::TempDir() {
  const char* base = getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/digest-test.XXXXXX";
  // mkdtemp replaces the X's in place, so the buffer must be writable and holds the real name
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp failed";
  }
  // Tests that drop privileges must still be able to enter it.
  chmod(pattern.c_str(), 0755);
  path_ = pattern;
}

TempDir::~TempDir() {
  // FTW_DEPTH visits a directory after its contents, so rmdir finds it empty. FTW_PHYS does not
  // follow symbolic links: the link is removed, not its target.
  nftw(
      path_.c_str(),
      [](const char* p, const struct stat*, int type, struct FTW*) {
        if (type == FTW_DP) {
          chmod(p, 0700);
          return rmdir(p);
        }
        return unlink(p);
      },
      16, FTW_DEPTH | FTW_PHYS);
}

std::string TempDir::operator/(std::string_view relative) const {
  return path_ + "/" + std::string(relative);
}

void TempDir::WriteFile(std::string_view relative, std::string_view contents) const {
  std::ofstream out(*this / relative, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << relative;
}

void TempDir::MakeDir(std::string_view relative) const {
  ASSERT_EQ(mkdir((*this / relative).c_str(), 0755), 0) << relative;
}

void PlaceExecutable(const std::string& path) {
  if (link(DIGEST_EXECUTABLE, path.c_str()) == 0) return;
  std::ifstream in(DIGEST_EXECUTABLE, std::ios::binary);
  std::ofstream out(path, std::ios::binary);
  out << in.rdbuf();
  // Closing flushes, so the check below sees late write errors; Linux also refuses to execute a
  // file that is still open for writing.
  out.close();
  ASSERT_TRUE(out.good()) << "cannot copy the executable to " << path;
  ASSERT_EQ(chmod(path.c_str(), 0755), 0);
}

ino_t InodeOf(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

}  // namespace digest::testing
