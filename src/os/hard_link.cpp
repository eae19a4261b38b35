/*
 * Makes one linkat call, relative paths starting at the working directory, and turns its zero into
 * true.
 */
#include "os/hard_link.h"

#include <fcntl.h>
#include <unistd.h>

#include "os/system_call.h"

namespace digest {

bool MakeHardLink(const std::string& target, const std::string& link) {
  return RetryOrExitOutOfMemory(
             [&] { return ::linkat(AT_FDCWD, target.c_str(), AT_FDCWD, link.c_str(), 0); }) == 0;
}

}  // namespace digest
