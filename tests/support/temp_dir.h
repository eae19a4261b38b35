// A directory for one test, removed with everything in it afterwards.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace digest::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // `path()` + "/" + `relative`.
  std::string operator/(std::string_view relative) const;

  // Writes `contents` to the file `relative`, creating or truncating it.
  void WriteFile(std::string_view relative, std::string_view contents) const;
  void MakeDir(std::string_view relative) const;

 private:
  std::string path_;
};

// Places the digest executable at `path` (a hard link, or a copy where
// linking is not possible) so that it runs under that file name.
void PlaceExecutable(const std::string& path);

// The inode number of the file that `path` leads to; 0 when there is none.
ino_t InodeOf(const std::string& path);

// The whole contents of a file; fails the test when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace digest::testing
