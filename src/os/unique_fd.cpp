/*
 * Closes the old descriptor before storing the new; negative means none.
 */
#include "os/unique_fd.h"

#include <unistd.h>

namespace digest {

void UniqueFd::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

}  // namespace digest
