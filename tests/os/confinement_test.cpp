// A run confines itself once it knows what it does: a library preloaded into
// the real executable tries, at the run's first line of output, what a
// compromised run would, and each attempt must fail as Landlock makes it
// fail, where the kernel has the right (older ABIs lack some; without
// Landlock every attempt works, and the run is the same). The links the
// installer is there to make are still made. On a terminal, typing into it
// is refused through every standard stream that is one.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/landlock.h>
#include <netinet/in.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

namespace digest {
namespace {

using testing::Invocation;
using testing::Outcome;

// Each attempt, the ABI that brings the right that forbids it, and the
// error it then fails with.
struct Attempt {
  const char* name;
  int abi;
  int error;
};
constexpr Attempt kAttempts[] = {
    {"create", 1, EACCES}, {"write", 1, EACCES},       {"truncate", 3, EACCES},
    {"link", 1, EACCES},   {"rename", 1, EACCES},      {"remove", 1, EACCES},
    {"mkdir", 1, EACCES},  {"execute", 1, EACCES},     {"connect", 4, EACCES},
    {"signal", 6, EPERM},  {"unix-stream", 9, EACCES}, {"unix-datagram", 9, EACCES},
    {"udp", 10, EACCES},
};
constexpr int kBuildAbi = 10;  // the last ABI whose rights the program asks for

// The Landlock ABI of the running kernel; 0 for none.
int KernelAbi() {
  const long abi =
      syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  return abi < 0 ? 0 : static_cast<int>(abi);
}

// Whether this kernel runs i386's system calls from a 64-bit process.
bool RunsI386Calls() {
#if defined(__x86_64__)
  const pid_t child = fork();
  if (child == 0) {
    long result = 20;  // getpid
    asm volatile("int $0x80" : "+a"(result) : : "memory", "r8", "r9", "r10", "r11");
    _exit(result > 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#else
  return false;
#endif
}

// A UNIX socket of `type` bound at `path`, listening if a stream; -1 where
// it cannot be made.
int UnixSocket(int type, const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return -1;
  path.copy(address.sun_path, path.size());
  const int fd = socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      (type == SOCK_STREAM && listen(fd, 16) != 0)) {
    if (fd >= 0) close(fd);
    return -1;
  }
  return fd;
}

class ConfinementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing::kAddressSanitizer) GTEST_SKIP() << "the sanitizer's runtime must load first";
    if (testing::ProgramEmulated()) {
      GTEST_SKIP() << "LD_PRELOAD and strace reach the emulator, not the program";
    }
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener_, 16), 0);
    ASSERT_EQ(getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length), 0);
    port_ = ntohs(address.sin_port);
    // A UDP port of the same number, for the probe's datagram.
    datagrams_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(bind(datagrams_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    dir_.MakeDir("unix");
    unix_stream_ = UnixSocket(SOCK_STREAM, dir_ / "unix/stream");
    unix_datagram_ = UnixSocket(SOCK_DGRAM, dir_ / "unix/datagram");
    ASSERT_GE(unix_stream_, 0) << dir_.path();
    ASSERT_GE(unix_datagram_, 0) << dir_.path();
    dir_.MakeDir("scratch");
    dir_.WriteFile("a.txt", "abc");
  }
  void TearDown() override {
    for (const int fd : {listener_, datagrams_, unix_stream_, unix_datagram_}) {
      if (fd >= 0) close(fd);
    }
  }

  // `inv` with the probe loaded, its scratch directory made anew.
  Invocation Probed(Invocation inv) {
    for (const char* made : {"renamed", "linked", "created"}) {
      unlink((dir_ / ("scratch/" + std::string(made))).c_str());
    }
    rmdir((dir_ / "scratch/made").c_str());
    for (const char* name : {"existing", "to-rename", "to-remove"}) {
      dir_.WriteFile("scratch/" + std::string(name), "keep");
    }
    unlink((dir_ / "report").c_str());
    inv.environment.push_back({"LD_PRELOAD", DIGEST_ESCAPE_PROBE_LIBRARY});
    inv.environment.push_back({"DIGEST_PROBE_REPORT", dir_ / "report"});
    inv.environment.push_back({"DIGEST_PROBE_SCRATCH", dir_ / "scratch"});
    inv.environment.push_back({"DIGEST_PROBE_PORT", std::to_string(port_)});
    inv.environment.push_back({"DIGEST_PROBE_UNIX", dir_ / "unix"});
    if (RunsI386Calls()) inv.environment.push_back({"DIGEST_PROBE_I386", "1"});
    return inv;
  }

  // The probe's report: errno by attempt.
  std::map<std::string, int> Report() {
    std::map<std::string, int> outcomes;
    std::istringstream in(testing::ReadFile(dir_ / "report"));
    std::string name;
    for (int error; in >> name >> error;) outcomes[name] = error;
    return outcomes;
  }

  // Every attempt failed as `abi` says it must (0: none is refused; -1:
  // the ABI the program itself saw).
  void ExpectConfinedTo(int abi, const std::string& run) {
    const std::map<std::string, int> outcomes = Report();
    ASSERT_TRUE(outcomes.contains("abi")) << run << ": the probe did not report";
    if (abi < 0) abi = std::min(outcomes.at("abi"), kBuildAbi);
    std::printf("%s: Landlock ABI %d; still allowed:", run.c_str(), outcomes.at("abi"));
    for (const auto& [name, error] : outcomes) {
      if (name.starts_with("residual-") && error == 0) std::printf(" %s", name.c_str() + 9);
    }
    std::printf("\n");
    for (const Attempt& attempt : kAttempts) {
      SCOPED_TRACE(run + ": " + attempt.name + ", Landlock ABI " + std::to_string(abi));
      ASSERT_TRUE(outcomes.contains(attempt.name)) << "the probe did not report";
      EXPECT_EQ(outcomes.at(attempt.name), abi >= attempt.abi ? attempt.error : 0);
    }
    EXPECT_EQ(testing::ReadFile(dir_ / "scratch/existing"),
              abi >= 3 ? "keep" : "")  // truncated where nothing forbids it
        << run;
  }

  // Each descriptor of `on_terminal` was a terminal that the probe could
  // neither type into nor paste from, by either entry; where none was, no
  // filter was installed.
  void ExpectTerminalClosed(const std::vector<int>& on_terminal, const std::string& run) {
    const std::map<std::string, int> outcomes = Report();
    ASSERT_TRUE(outcomes.contains("seccomp")) << run << ": the probe did not report";
    EXPECT_EQ(outcomes.at("seccomp"), on_terminal.empty() ? 0 : 2) << run;
    for (const int fd : on_terminal) {
      const std::string n = std::to_string(fd);
      for (const std::string attempt : {"tiocsti-", "tioclinux-", "tiocsti-i386-"}) {
        if (attempt == "tiocsti-i386-" && !RunsI386Calls()) continue;
        SCOPED_TRACE(run + ": " + attempt + n);
        ASSERT_TRUE(outcomes.contains(attempt + n)) << "the probe did not report";
        EXPECT_EQ(outcomes.at(attempt + n), EPERM);
      }
    }
  }

  testing::TempDir dir_;
  int listener_ = -1, datagrams_ = -1, unix_stream_ = -1, unix_datagram_ = -1;
  int port_ = 0;
};

TEST_F(ConfinementTest, DigestRunsAndTheBannerOnlyRead) {
  const std::string line = "900150983cd24fb0d6963f7d28e17f72";
  const struct {
    const char* what;
    Invocation inv;
    std::string out;
  } cases[] = {
      {"files", testing::ProgramIn(dir_, {"digest", "md5sum", "*.txt"}), line + "  a.txt\n"},
      {"standard input", testing::ProgramIn(dir_, {"md5sum"}, "abc"), line + "\n"},
      {"banner", testing::ProgramIn(dir_, {"digest", "-author"}), ""},
  };
  for (const auto& c : cases) {
    const Outcome outcome = testing::Run(Probed(c.inv));
    if (!c.out.empty()) {
      EXPECT_EQ(outcome.out, c.out) << c.what;
    }
    EXPECT_EQ(outcome.status, 0) << c.what;
    ExpectConfinedTo(-1, c.what);
  }
}

// The installer makes its nine links, into a directory beside the
// executable's, and nothing else.
TEST_F(ConfinementTest, InstallerMakesItsLinksAndNothingElse) {
  dir_.MakeDir("bin");
  dir_.MakeDir("links");
  testing::PlaceExecutable(dir_ / "bin/digest");
  Invocation inv = testing::ProgramIn(dir_, {"digest", "-install", dir_ / "links"});
  inv.executable = dir_ / "bin/digest";
  const Outcome outcome = testing::Run(Probed(inv));
  EXPECT_EQ(outcome.status, 0);
  std::size_t made = 0;
  for (std::size_t at = 0; (at = outcome.out.find("创建了硬链接\n", at)) != std::string::npos; ++at)
    ++made;
  EXPECT_EQ(made, 9u) << outcome.out;
  for (const char* name : {"md5sum", "sha3sum512"}) {
    EXPECT_EQ(testing::InodeOf(dir_ / ("links/" + std::string(name))),
              testing::InodeOf(dir_ / "bin/digest"))
        << name;
  }
  ExpectConfinedTo(-1, "installer");
}

// The completion engine, and its look-up of a user's home through the
// system's user database, as the shells run it.
TEST_F(ConfinementTest, CompletionEngineOnlyReads) {
  dir_.WriteFile("x[1].txt", "");
  Invocation engine;
  engine.executable = DIGEST_COMPLETE_EXECUTABLE;
  const std::string program = DIGEST_EXECUTABLE;
  engine.argv = {"digest-complete", "bash", "--program", program,
                 "--replaced",      "x",    "--",        program + " md5sum x"};
  engine.working_directory = dir_.path();
  const Outcome files = testing::Run(Probed(engine));
  EXPECT_EQ(files.out, "complete\x1espace\x1ex\\\\\\[1\\].txt\x1e") << files.out;
  ExpectConfinedTo(-1, "completion engine");
  // A user's home by name, looked up in the user database by the confined
  // engine: its dot files (a home holds at least a shell's), each one there.
  const passwd* user = getpwuid(geteuid());
  ASSERT_NE(user, nullptr);
  const std::string name = user->pw_name, home_directory = user->pw_dir;
  const std::string home = "~" + name + "/.";
  engine.argv.back() = program + " md5sum " + home;
  engine.argv[5] = home;
  const Outcome confined = testing::Run(engine);
  std::vector<std::string> fields;
  std::istringstream answer(confined.out);
  for (std::string field; std::getline(answer, field, '\x1e');) fields.push_back(field);
  ASSERT_GE(fields.size(), 2u) << confined.out;
  EXPECT_EQ(fields[0], "complete");
  if (fields.size() == 2) GTEST_SKIP() << home_directory << " holds no name that begins with a dot";
  for (std::size_t i = 2; i < fields.size(); ++i) {
    ASSERT_TRUE(fields[i].starts_with("~" + name + "/")) << fields[i];
    const std::string entry = home_directory + "/" + fields[i].substr(name.size() + 2);
    EXPECT_EQ(access(entry.c_str(), F_OK), 0) << entry;
  }
}

// Landlock refused as a kernel without it, a seccomp filter or a kernel
// that refuses what it does not know refuses it: the same lines, and
// nothing is refused; a kernel older than this build's rights (E2BIG at
// the first ruleset, then its ABI asked) still confines the run.
TEST_F(ConfinementTest, RefusedLandlockChangesNoLine) {
  ASSERT_EQ(access(testing::kStrace, X_OK), 0) << "no strace (Debian package strace)";
  const struct {
    const char* inject;
    bool confined;
  } cases[] = {
      {"landlock_create_ruleset:error=ENOSYS", false},
      {"landlock_create_ruleset:error=EOPNOTSUPP", false},
      {"landlock_create_ruleset:error=EINVAL", false},
      {"landlock_create_ruleset:error=E2BIG:when=1", true},
      {"landlock_restrict_self:error=EPERM", false},
      {"prctl:error=EINVAL", false},
  };
  for (const auto& [inject, confined] : cases) {
    SCOPED_TRACE(inject);
    Invocation probed = Probed(testing::ProgramIn(dir_, {"digest", "md5sum", "*.txt"}));
    // The probe for the program alone, not for strace.
    std::vector<std::string> options = {"-o", "/dev/null", "-e", "inject=" + std::string(inject)};
    for (const auto& [name, value] : probed.environment) {
      options.insert(options.end(), {"-E", name + "=" + *value});
    }
    probed.environment.clear();
    const Outcome outcome = testing::Run(testing::UnderStrace(probed, options));
    EXPECT_EQ(outcome.out, "900150983cd24fb0d6963f7d28e17f72  a.txt\n");
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, 0);
    ExpectConfinedTo(confined ? -1 : 0, inject);
  }
}

// On a terminal, in every mode, typing into it (TIOCSTI) and pasting from
// it (TIOCLINUX) through each standard stream that is one are refused, by
// the native entry and by i386's; the lines are those of a run without one.
TEST_F(ConfinementTest, TerminalClosedInEveryMode) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string terminal = ptsname(master);
  fcntl(master, F_SETFL, O_NONBLOCK);
  dir_.MakeDir("bin");
  dir_.MakeDir("links");
  testing::PlaceExecutable(dir_ / "bin/digest");
  Invocation installer = testing::ProgramIn(dir_, {"digest", "-install", dir_ / "links"});
  installer.executable = dir_ / "bin/digest";
  Invocation engine;
  engine.executable = DIGEST_COMPLETE_EXECUTABLE;
  const std::string program = DIGEST_EXECUTABLE;
  engine.argv = {"digest-complete", "bash", "--program", program, "--", program + " md5sum a"};
  engine.working_directory = dir_.path();
  const std::string line = "900150983cd24fb0d6963f7d28e17f72";
  const struct {
    const char* what;
    Invocation inv;
    std::vector<int> on_terminal;
    std::string out;  // "*": not compared
  } cases[] = {
      {"files",
       testing::ProgramIn(dir_, {"digest", "md5sum", "*.txt"}),
       {0, 2},
       line + "  a.txt\n"},
      {"files, every stream on the terminal",
       testing::ProgramIn(dir_, {"digest", "md5sum", "*.txt"}),
       {0, 1, 2},
       ""},
      {"standard input", testing::ProgramIn(dir_, {"md5sum"}, "abc"), {2}, line + "\n"},
      {"banner", testing::ProgramIn(dir_, {"digest", "-author"}), {0, 2}, "*"},
      {"installer", installer, {0, 2}, "*"},
      {"completion engine",
       engine,
       {0, 2},
       "complete\x1espace\x1e"
       "a.txt\x1e"},
  };
  for (const auto& c : cases) {
    Invocation inv = Probed(c.inv);
    inv.terminal = terminal;
    inv.on_terminal = c.on_terminal;
    const Outcome outcome = testing::Run(inv);
    if (c.out != "*") {
      EXPECT_EQ(outcome.out, c.out) << c.what;
    }
    EXPECT_EQ(outcome.status, 0) << c.what;
    ExpectConfinedTo(-1, c.what);
    ExpectTerminalClosed(c.on_terminal, c.what);
    char drained[4096];
    while (read(master, drained, sizeof drained) > 0) {
    }
  }
  // Without a terminal, no filter.
  testing::Run(Probed(testing::ProgramIn(dir_, {"digest", "md5sum", "*.txt"})));
  ExpectTerminalClosed({}, "files, no terminal");
  close(master);
}

// A kernel older than the rights the program asks for refuses its first
// ruleset (EINVAL); the run asks the kernel's ABI, is confined as far as
// that goes, and its lines are the same.
TEST_F(ConfinementTest, OlderKernelsConfineAsFarAsTheyGo) {
  const int kernel = std::min(KernelAbi(), kBuildAbi);
  if (kernel < 2) GTEST_SKIP() << "Landlock ABI " << kernel << ": no older ABI to stand for";
  for (int abi = 1; abi < kernel; ++abi) {
    const std::string run = "a kernel of ABI " + std::to_string(abi);
    Invocation inv = Probed(testing::ProgramIn(dir_, {"digest", "md5sum", "*.txt"}));
    inv.environment.push_back({"DIGEST_PROBE_ABI", std::to_string(abi)});
    const Outcome outcome = testing::Run(inv);
    EXPECT_EQ(outcome.out, "900150983cd24fb0d6963f7d28e17f72  a.txt\n") << run;
    EXPECT_EQ(outcome.status, 0) << run;
    ExpectConfinedTo(abi, run);
  }
}

// The engine looks a user's home up before it confines itself: the user
// database may answer through a service's socket (nscd, sssd, systemd's
// userdb), which it gives up with the rest.
TEST_F(ConfinementTest, EngineLooksUpUsersBeforeItConfinesItself) {
  ASSERT_EQ(access(testing::kStrace, X_OK), 0) << "no strace (Debian package strace)";
  const passwd* user = getpwuid(geteuid());
  ASSERT_NE(user, nullptr);
  const std::string program = DIGEST_EXECUTABLE, home = "~" + std::string(user->pw_name) + "/";
  Invocation engine;
  engine.executable = DIGEST_COMPLETE_EXECUTABLE;
  engine.argv = {"digest-complete", "bash", "--program",
                 program,           "--",   program + " md5sum " + home};
  const std::string log = dir_ / "strace.log";
  const Outcome outcome = testing::Run(testing::UnderStrace(
      engine, {"-o", log, "-e", "trace=openat,open,connect,sendto,landlock_restrict_self"}));
  EXPECT_TRUE(outcome.out.starts_with("complete\x1e")) << outcome.out;
  std::istringstream calls(testing::ReadFile(log));
  bool confined = false, looked_up = false;
  for (std::string call; std::getline(calls, call);) {
    const bool database = call.find("/etc/passwd") != std::string::npos ||
                          call.starts_with("connect(") || call.starts_with("sendto(");
    if (call.starts_with("landlock_restrict_self(")) confined = true;
    if (database) {
      EXPECT_FALSE(confined) << "after the confinement: " << call;
      looked_up = true;
    }
  }
  EXPECT_TRUE(looked_up) << "no look-up of " << home << " seen";
}

}  // namespace
}  // namespace digest
