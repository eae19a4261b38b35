// What the file system says of a path or an open file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace digest {

struct FileStatus {
  std::uint64_t device;
  std::uint64_t inode;
  std::uint64_t size;  // in bytes; what a regular file holds
  bool directory;
  bool regular;
  bool pipe;
};

// The status of the open file `fd`; nullopt when it cannot be read.
std::optional<FileStatus> StatusOf(int fd);

enum class Follow { kFinalLink, kNotFinalLink };

// The status of `path`, through a final symbolic link or of the link itself;
// nullopt when it cannot be read (no such path, a component not searchable).
std::optional<FileStatus> StatusOf(const std::string& path, Follow follow);

// Whether `a` and `b` are the status of one file (device and inode), both
// known.
bool SameFile(const std::optional<FileStatus>& a, const std::optional<FileStatus>& b);

// Whether `path` leads to a directory, through a final symbolic link.
bool IsDirectory(const std::string& path);

}  // namespace digest
