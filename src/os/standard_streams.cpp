#include "os/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include "os/system_call.h"

namespace digest {

static_assert(kStandardInput == STDIN_FILENO && kStandardOutput == STDOUT_FILENO &&
              kStandardError == STDERR_FILENO);

void OpenMissingStandardStreams() {
  for (int fd = kStandardInput; fd <= kStandardError; ++fd) {
    if (RetryOrExitOutOfMemory([&] { return ::fcntl(fd, F_GETFD); }) >= 0) continue;
    // open() returns the lowest free descriptor, which is this one.
    const int opened = RetryOrExitOutOfMemory([] { return ::open("/dev/null", O_RDWR); });
    if (opened >= 0 && opened != fd) ::close(opened);
  }
}

}  // namespace digest
