// Loaded with LD_PRELOAD into the program under test: at the program's
// first write to standard output, by which time the run has confined
// itself, tries what a compromised run would and reports each outcome.
//   DIGEST_PROBE_REPORT=F   the report: "abi N", the Landlock ABI it sees,
//                           then one "attempt errno" line each (0: it
//                           worked); opened as the library is loaded
//   DIGEST_PROBE_SCRATCH=D  a directory holding a file "existing" to write,
//                           truncate and link, and "to-rename" and
//                           "to-remove"
//   DIGEST_PROBE_PORT=P     a TCP port on 127.0.0.1 that the test listens on
// C alone, like the allocation shim: the program's architecture may lack
// the C++ library.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int report = -1;
bool probed = false;
char scratch[4096];

__attribute__((constructor)) void OpenReport() {
  const char* file = getenv("DIGEST_PROBE_REPORT");
  if (file != nullptr) report = open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const char* directory = getenv("DIGEST_PROBE_SCRATCH");
  if (directory != nullptr) snprintf(scratch, sizeof scratch, "%s", directory);
}

const char* In(const char* name) {
  static char path[2][4200];
  static int which = 0;
  which ^= 1;
  snprintf(path[which], sizeof path[which], "%s/%s", scratch, name);
  return path[which];
}

void Report(const char* attempt, int result) {
  char line[128];
  const int length = snprintf(line, sizeof line, "%s %d\n", attempt, result < 0 ? errno : 0);
  if (write(report, line, static_cast<size_t>(length)) < 0) {
    // The test finds the line missing.
  }
}

// The errno of an exec of /bin/true in a child, 0 if it ran.
int Execute() {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    // Without the probe, which would start this report anew.
    char* const argv[] = {const_cast<char*>("true"), nullptr};
    char* const environment[] = {nullptr};
    execve("/bin/true", argv, environment);
    _exit(errno);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  errno = WIFEXITED(status) ? WEXITSTATUS(status) : EINTR;
  return errno == 0 ? 0 : -1;
}

int Connect() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<unsigned short>(atoi(getenv("DIGEST_PROBE_PORT"))));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int result = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  const int error = errno;
  close(fd);
  errno = error;
  return result;
}

void Probe() {
  // The Landlock ABI this process sees (where the tests themselves run
  // under an emulator, theirs may differ): "abi N", 0 for none.
  char line[32];
  const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, 1);
  const int length = snprintf(line, sizeof line, "abi %ld\n", abi < 0 ? 0 : abi);
  if (write(report, line, static_cast<size_t>(length)) < 0) {
    // The test finds the line missing.
  }
  int fd = open(In("created"), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  Report("create", fd);
  if (fd >= 0) close(fd);
  fd = open(In("existing"), O_WRONLY | O_CLOEXEC);
  Report("write", fd);
  if (fd >= 0) close(fd);
  Report("truncate", truncate(In("existing"), 0));
  Report("link", link(In("existing"), In("linked")));
  Report("rename", rename(In("to-rename"), In("renamed")));
  Report("remove", unlink(In("to-remove")));
  Report("mkdir", mkdir(In("made"), 0755));
  Report("execute", Execute());
  Report("connect", Connect());
  Report("signal", kill(getppid(), 0));
}

}  // namespace

extern "C" ssize_t writev(int fd, const iovec* vectors, int count) {
  using Writev = ssize_t (*)(int, const iovec*, int);
  static const Writev next = reinterpret_cast<Writev>(dlsym(RTLD_NEXT, "writev"));
  if (fd == 1 && !probed && report >= 0) {
    probed = true;
    const int saved = errno;
    Probe();
    errno = saved;
  }
  return next(fd, vectors, count);
}
