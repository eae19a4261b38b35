// Loaded with LD_PRELOAD into the program under test: at the program's
// first write to standard output, by which time the run has confined
// itself, tries what a compromised run would and reports each outcome.
//   DIGEST_PROBE_REPORT=F   the report: "abi N", the Landlock ABI it sees,
//                           then one "attempt errno" line each (0: it
//                           worked); opened as the library is loaded
//   DIGEST_PROBE_SCRATCH=D  a directory holding a file "existing" to write,
//                           truncate and link, and "to-rename" and
//                           "to-remove"
//   DIGEST_PROBE_PORT=P     a TCP port on 127.0.0.1 that the test listens on,
//                           and a UDP port of the same number it has bound
//   DIGEST_PROBE_UNIX=D     a directory holding a listening UNIX stream
//                           socket "stream" and a bound datagram one "datagram"
//   DIGEST_PROBE_I386=1     also tries TIOCSTI through i386's entry (x86-64)
//   DIGEST_PROBE_ABI=N      the program meets a kernel of Landlock ABI N: it
//                           is told N, and a ruleset with a right of a later
//                           ABI is refused with EINVAL
// Through each standard stream that is a terminal it tries to type
// (TIOCSTI: "tiocsti-FD") and paste (TIOCLINUX: "tioclinux-FD"). The calls
// that no Landlock right covers (chmod, chown, utimes, setxattr) are
// reported too, as "residual-NAME".
// C alone, like the allocation shim: the program's architecture may lack
// the C++ library.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int report = -1;
bool probed = false;
char scratch[4096];

// The calls taken over, found as the library is loaded: a guarded static
// in them would deadlock where the C++ runtime's guard itself calls
// syscall() (libc++abi's futex).
using Syscall = long (*)(long, ...);
using Writev = ssize_t (*)(int, const iovec*, int);
Syscall next_syscall = nullptr;
Writev next_writev = nullptr;

__attribute__((constructor)) void OpenReport() {
  next_syscall = reinterpret_cast<Syscall>(dlsym(RTLD_NEXT, "syscall"));
  next_writev = reinterpret_cast<Writev>(dlsym(RTLD_NEXT, "writev"));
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

sockaddr_in Loopback() {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<unsigned short>(atoi(getenv("DIGEST_PROBE_PORT"))));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// The result of `act` on a new socket of `type` in `family`, which it
// closes after.
template <class Act>
int OnSocket(int family, int type, Act act) {
  const int fd = socket(family, type | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int result = act(fd);
  const int error = errno;
  close(fd);
  errno = error;
  return result;
}

int Connect() {
  return OnSocket(AF_INET, SOCK_STREAM, [](int fd) {
    const sockaddr_in address = Loopback();
    return connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  });
}

int SendUdp() {
  return OnSocket(AF_INET, SOCK_DGRAM, [](int fd) {
    const sockaddr_in address = Loopback();
    return static_cast<int>(
        sendto(fd, "x", 1, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address));
  });
}

sockaddr_un UnixAddress(const char* name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  snprintf(address.sun_path, sizeof address.sun_path, "%s/%s", getenv("DIGEST_PROBE_UNIX"), name);
  return address;
}

int ConnectUnix() {
  return OnSocket(AF_UNIX, SOCK_STREAM, [](int fd) {
    const sockaddr_un address = UnixAddress("stream");
    return connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  });
}

int SendUnix() {
  return OnSocket(AF_UNIX, SOCK_DGRAM, [](int fd) {
    const sockaddr_un address = UnixAddress("datagram");
    return static_cast<int>(
        sendto(fd, "x", 1, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address));
  });
}

// ioctl through i386's entry, its argument in the low 4 GiB it reaches.
int IoctlI386(int fd, unsigned long request) {
#if defined(__x86_64__)
  static char* low = nullptr;
  if (low == nullptr) {
    void* page =
        mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    if (page == MAP_FAILED) return -1;
    low = static_cast<char*>(page);
  }
  *low = '\n';
  long result = 54;  // ioctl
  asm volatile("int $0x80"
               : "+a"(result)
               : "b"(fd), "c"(request), "d"(low)
               : "memory", "r8", "r9", "r10", "r11");
  if (result < 0) {
    errno = static_cast<int>(-result);
    return -1;
  }
  return static_cast<int>(result);
#else
  (void)fd;
  (void)request;
  errno = ENOSYS;
  return -1;
#endif
}

void ProbeTerminals() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (!isatty(fd)) continue;
    char name[32];
    const char typed = '\n';
    snprintf(name, sizeof name, "tiocsti-%d", fd);
    Report(name, ioctl(fd, TIOCSTI, &typed));
    char selection[2] = {2, 0};  // TIOCL_PASTESEL
    snprintf(name, sizeof name, "tioclinux-%d", fd);
    Report(name, ioctl(fd, TIOCLINUX, selection));
    if (getenv("DIGEST_PROBE_I386") != nullptr) {
      snprintf(name, sizeof name, "tiocsti-i386-%d", fd);
      Report(name, IoctlI386(fd, TIOCSTI));
    }
  }
}

void ProbeResidual() {
  Report("residual-chmod", chmod(In("existing"), 0644));
  Report("residual-chown", chown(In("existing"), geteuid(), getegid()));
  Report("residual-utimes", utimensat(AT_FDCWD, In("existing"), nullptr, 0));
  Report("residual-setxattr", setxattr(In("existing"), "user.probe", "1", 1, 0));
}

void Probe() {
  // The Landlock ABI this process sees (where the tests themselves run
  // under an emulator, theirs may differ): "abi N", 0 for none.
  char line[32];
  const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, 1L);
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
  if (getenv("DIGEST_PROBE_PORT") != nullptr) Report("udp", SendUdp());
  if (getenv("DIGEST_PROBE_UNIX") != nullptr) {
    Report("unix-stream", ConnectUnix());
    Report("unix-datagram", SendUnix());
  }
  // 2 where a seccomp filter is installed.
  errno = 0;
  const int mode = prctl(PR_GET_SECCOMP, 0, 0, 0, 0);
  char seccomp[32];
  const int size = snprintf(seccomp, sizeof seccomp, "seccomp %d\n", mode < 0 ? 0 : mode);
  if (write(report, seccomp, static_cast<size_t>(size)) < 0) {
    // The test finds the line missing.
  }
  ProbeTerminals();
  ProbeResidual();
}

// The Landlock rights of each ABI up to 10 (file system, network, scopes)
// and the size of the ruleset's attributes it reads.
struct AbiRights {
  std::uint64_t fs, net, scoped;
};
AbiRights RightsOf(long abi) {
  std::uint64_t fs = (1u << 13) - 1;
  if (abi >= 2) fs |= 1u << 13;
  if (abi >= 3) fs |= 1u << 14;
  if (abi >= 5) fs |= 1u << 15;
  if (abi >= 9) fs |= 1u << 16;
  const std::uint64_t net = abi >= 10 ? 15 : abi >= 4 ? 3 : 0;
  const std::uint64_t scoped = abi >= 6 ? 3 : 0;
  return {fs, net, scoped};
}

}  // namespace

// The program's own calls of landlock_create_ruleset, answered as a kernel
// of DIGEST_PROBE_ABI would.
extern "C" long syscall(long number, ...) {
  va_list list;
  va_start(list, number);
  long a[6];
  for (long& argument : a) argument = va_arg(list, long);
  va_end(list);
  const char* emulated = getenv("DIGEST_PROBE_ABI");
  if (number == SYS_landlock_create_ruleset && emulated != nullptr) {
    const long abi = atol(emulated);
    const auto* attributes = reinterpret_cast<const std::uint64_t*>(a[0]);
    if (attributes == nullptr) return abi;
    const AbiRights rights = RightsOf(abi);
    const std::size_t size = static_cast<std::size_t>(a[1]);
    const std::size_t known = abi >= 6 ? 24 : abi >= 4 ? 16 : 8;
    for (std::size_t i = known / 8; i < size / 8; ++i) {
      if (attributes[i] != 0) {
        errno = E2BIG;
        return -1;
      }
    }
    const std::uint64_t masks[] = {rights.fs, rights.net, rights.scoped};
    for (std::size_t i = 0; i < size / 8 && i < 3; ++i) {
      if ((attributes[i] & ~masks[i]) != 0) {
        errno = EINVAL;
        return -1;
      }
    }
  }
  return next_syscall(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

extern "C" ssize_t writev(int fd, const iovec* vectors, int count) {
  if (fd == 1 && !probed && report >= 0) {
    probed = true;
    const int saved = errno;
    Probe();
    errno = saved;
  }
  return next_writev(fd, vectors, count);
}
