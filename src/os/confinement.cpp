#include "os/confinement.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "os/system_call.h"
#include "os/unique_fd.h"

namespace digest {
namespace {

// The rights of Landlock's ABI versions 1 to 6, as the kernel numbers them;
// a system header older than the kernel may lack the later ones. A kernel
// that knows more is given these: a right this build cannot name is one it
// does not ask to keep or to lose.
constexpr std::uint64_t kExecute = 1 << 0, kWriteFile = 1 << 1, kReadFile = 1 << 2,
                        kReadDir = 1 << 3, kRemoveDir = 1 << 4, kRemoveFile = 1 << 5,
                        kMakeChar = 1 << 6, kMakeDir = 1 << 7, kMakeReg = 1 << 8,
                        kMakeSock = 1 << 9, kMakeFifo = 1 << 10, kMakeBlock = 1 << 11,
                        kMakeSym = 1 << 12;
constexpr std::uint64_t kRefer = 1 << 13;                                    // ABI 2
constexpr std::uint64_t kTruncate = 1 << 14;                                 // ABI 3
constexpr std::uint64_t kIoctlDev = 1 << 15;                                 // ABI 5
constexpr std::uint64_t kBindTcp = 1 << 0, kConnectTcp = 1 << 1;             // ABI 4
constexpr std::uint64_t kScopeAbstractUnix = 1 << 0, kScopeSignal = 1 << 1;  // ABI 6
constexpr int kBuildAbi = 6;  // the last whose rights this build names

// The ruleset's attributes as ABI 6 has them; older kernels are given the
// part they know.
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
    size += sizeof attributes.handled_access_net;
  }
  if (abi >= 6) {
    attributes.scoped = kScopeAbstractUnix | kScopeSignal;
    size += sizeof attributes.scoped;
  }
  return static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attributes, size, 0));
}

}  // namespace

void Confine(const RunNeeds& needs) {
  // Asked first with every right this build knows (ABI 6), as any kernel
  // since 6.12 takes it: one call fewer at every start. An older kernel
  // refuses what it does not know (EINVAL, E2BIG) and is asked its ABI.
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
  // Without it only a privileged process may restrict itself; it also
  // keeps anything this process might start from gaining rights.
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return;
  ::syscall(SYS_landlock_restrict_self, ruleset.get(), 0);
}

}  // namespace digest
