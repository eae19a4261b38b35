#include "os/confinement.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "os/system_call.h"
#include "os/unique_fd.h"

namespace digest {
namespace {

// The rights of Landlock's ABI versions 1 to 10, as the kernel numbers
// them; a system header older than the kernel may lack the later ones. A
// kernel that knows more is given these: a right this build cannot name is
// one it does not ask to keep or to lose. ABIs 7, 8 and 11 bring no right
// (audit logging, every thread at once, no_new_privs at the next exec): a
// run of one thread that never executes anything has no use for them.
constexpr std::uint64_t kExecute = 1 << 0, kWriteFile = 1 << 1, kReadFile = 1 << 2,
                        kReadDir = 1 << 3, kRemoveDir = 1 << 4, kRemoveFile = 1 << 5,
                        kMakeChar = 1 << 6, kMakeDir = 1 << 7, kMakeReg = 1 << 8,
                        kMakeSock = 1 << 9, kMakeFifo = 1 << 10, kMakeBlock = 1 << 11,
                        kMakeSym = 1 << 12;
constexpr std::uint64_t kRefer = 1 << 13;                                    // ABI 2
constexpr std::uint64_t kTruncate = 1 << 14;                                 // ABI 3
constexpr std::uint64_t kIoctlDev = 1 << 15;                                 // ABI 5
constexpr std::uint64_t kResolveUnix = 1 << 16;                              // ABI 9
constexpr std::uint64_t kBindTcp = 1 << 0, kConnectTcp = 1 << 1;             // ABI 4
constexpr std::uint64_t kBindUdp = 1 << 2, kConnectSendUdp = 1 << 3;         // ABI 10
constexpr std::uint64_t kScopeAbstractUnix = 1 << 0, kScopeSignal = 1 << 1;  // ABI 6
constexpr int kBuildAbi = 10;  // the last whose rights this build names

// The ruleset's attributes as far as this build fills them; older kernels
// are given the part they know.
struct RulesetAttributes {
  std::uint64_t handled_access_fs;
  std::uint64_t handled_access_net;
  std::uint64_t scoped;
};

int Abi() {
  return static_cast<int>(
      ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION));
}

// Every file-system right of `abi` but reading files and listing
// directories: those stay unhandled, and so allowed everywhere.
std::uint64_t FileSystemRights(int abi) {
  std::uint64_t rights = kExecute | kWriteFile | kReadFile | kReadDir | kRemoveDir | kRemoveFile |
                         kMakeChar | kMakeDir | kMakeReg | kMakeSock | kMakeFifo | kMakeBlock |
                         kMakeSym;
  if (abi >= 2) rights |= kRefer;
  if (abi >= 3) rights |= kTruncate;
  if (abi >= 5) rights |= kIoctlDev;
  if (abi >= 9) rights |= kResolveUnix;
  return rights & ~(kReadFile | kReadDir);
}

// Allows `rights` beneath `path` in `ruleset`; false where it cannot.
bool Allow(int ruleset, const std::string& path, std::uint64_t rights) {
  const UniqueFd beneath(
      RetryInterrupted([&] { return ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); }));
  if (beneath.get() < 0) return false;
  landlock_path_beneath_attr rule{};
  rule.allowed_access = rights;
  rule.parent_fd = beneath.get();
  return ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) == 0;
}

// A ruleset that handles every right of `abi` that this build knows but
// reading; -1 where the kernel refuses it.
int Ruleset(int abi) {
  RulesetAttributes attributes{FileSystemRights(abi), 0, 0};
  std::size_t size = sizeof attributes.handled_access_fs;
  if (abi >= 4) {
    attributes.handled_access_net = kBindTcp | kConnectTcp;
    if (abi >= 10) attributes.handled_access_net |= kBindUdp | kConnectSendUdp;
    size += sizeof attributes.handled_access_net;
  }
  if (abi >= 6) {
    attributes.scoped = kScopeAbstractUnix | kScopeSignal;
    size += sizeof attributes.scoped;
  }
  return static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attributes, size, 0));
}

// Restricts the process with Landlock to what `needs` says; silent where
// the kernel cannot.
void RestrictWithLandlock(const RunNeeds& needs) {
  // Asked first with every right this build knows, as any kernel since 7.2
  // takes it: one call fewer at every start. An older kernel refuses what it
  // does not know (EINVAL, E2BIG) and is asked its ABI.
  int abi = kBuildAbi;
  UniqueFd ruleset(Ruleset(abi));
  if (ruleset.get() < 0) {
    if (errno != EINVAL && errno != E2BIG) return;  // no Landlock: ENOSYS, EOPNOTSUPP...
    abi = Abi();
    if (abi < 1) return;
    ruleset.Reset(Ruleset(std::min(abi, kBuildAbi)));
    if (ruleset.get() < 0) return;
  }
  const bool links = !needs.links_in.empty();
  const bool across = links && needs.links_from != needs.links_in;
  // ABI 1 refuses every link between two directories under a ruleset.
  if (across && abi < 2) return;
  if (links) {
    // A link across directories needs leave to refer on both sides.
    if (!Allow(ruleset.get(), needs.links_in, kMakeReg | (across ? kRefer : 0))) return;
    if (across && !Allow(ruleset.get(), needs.links_from, kRefer)) return;
  }
  ::syscall(SYS_landlock_restrict_self, ruleset.get(), 0);
}

// The audit architecture of the system calls this build makes; 0 where
// this build does not know it (no filter then).
#if defined(__x86_64__) && !defined(__ILP32__)
constexpr std::uint32_t kNativeArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__i386__)
constexpr std::uint32_t kNativeArchitecture = AUDIT_ARCH_I386;
#elif defined(__aarch64__) && defined(__AARCH64EL__)
constexpr std::uint32_t kNativeArchitecture = AUDIT_ARCH_AARCH64;
#elif defined(__arm__) && defined(__ARMEL__)
constexpr std::uint32_t kNativeArchitecture = AUDIT_ARCH_ARM;
#elif defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr std::uint32_t kNativeArchitecture = AUDIT_ARCH_PPC64LE;
#elif defined(__s390x__)
constexpr std::uint32_t kNativeArchitecture = AUDIT_ARCH_S390X;
#elif defined(__riscv) && __riscv_xlen == 64
constexpr std::uint32_t kNativeArchitecture = AUDIT_ARCH_RISCV64;
#else
constexpr std::uint32_t kNativeArchitecture = 0;
#endif

// The low 32 bits of a system call's argument `n`: what ioctl() reads of
// its request.
constexpr std::uint32_t ArgumentLow(int n) {
  return static_cast<std::uint32_t>(offsetof(seccomp_data, args) + 8 * n +
                                    (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? 0 : 4));
}

// Whether one of the standard streams is a terminal, which a run cut loose
// could type into (TIOCSTI) for the shell to run once it ends. Landlock
// closes device ioctls only on files opened after it.
bool InheritsTerminal() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::isatty(fd)) return true;
  }
  return false;
}

// Refuses, with a seccomp filter, the two terminal requests that act beyond
// the run (TIOCSTI types input, TIOCLINUX pastes the console's selection),
// and every system call of another architecture's entry (i386's int 0x80 on
// x86-64, x32), through which the same request would pass unseen.
void CloseTerminal() {
  if (kNativeArchitecture == 0) return;
  constexpr std::uint32_t kRefuse = SECCOMP_RET_ERRNO | EPERM;
  sock_filter program[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kNativeArchitecture, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, kRefuse),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
#if defined(__x86_64__)
      // x32's calls share the architecture and set this bit of the number.
      BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, kRefuse),
#endif
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_ioctl, 0, 4),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, ArgumentLow(1)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, TIOCSTI, 1, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, TIOCLINUX, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, kRefuse),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
  // A filter turns on the speculative-store-bypass mitigation unless told
  // not to, which costs every run on a terminal tens of microseconds and
  // guards nothing here: no code of another's runs in this process.
  if (::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_SPEC_ALLOW, &filter) ==
      0) {
    return;
  }
  ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter);  // before Linux 4.17
}

}  // namespace

void Confine(const RunNeeds& needs) {
  // Without it only a privileged process may restrict itself; it also
  // keeps anything this process might start from gaining rights.
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return;
  RestrictWithLandlock(needs);
  if (InheritsTerminal()) CloseTerminal();
}

}  // namespace digest
