// A run confines itself once it knows what it does: a library preloaded into
// the real executable tries, at the run's first line of output, what a
// compromised run would, and each attempt must fail as Landlock makes it
// fail, where the kernel has the right (older ABIs lack some; without
// Landlock every attempt works, and the run is the same). The links the
// installer is there to make are still made.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/landlock.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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
    {"create", 1, EACCES},  {"write", 1, EACCES},  {"truncate", 3, EACCES}, {"link", 1, EACCES},
    {"rename", 1, EACCES},  {"remove", 1, EACCES}, {"mkdir", 1, EACCES},    {"execute", 1, EACCES},
    {"connect", 4, EACCES}, {"signal", 6, EPERM},
};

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
    dir_.MakeDir("scratch");
    dir_.WriteFile("a.txt", "abc");
  }
  void TearDown() override {
    if (listener_ >= 0) close(listener_);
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
    if (abi < 0) abi = std::min(outcomes.at("abi"), 6);
    std::printf("%s: Landlock ABI %d\n", run.c_str(), outcomes.at("abi"));
    for (const Attempt& attempt : kAttempts) {
      SCOPED_TRACE(run + ": " + attempt.name + ", Landlock ABI " + std::to_string(abi));
      ASSERT_TRUE(outcomes.contains(attempt.name)) << "the probe did not report";
      EXPECT_EQ(outcomes.at(attempt.name), abi >= attempt.abi ? attempt.error : 0);
    }
    EXPECT_EQ(testing::ReadFile(dir_ / "scratch/existing"),
              abi >= 3 ? "keep" : "")  // truncated where nothing forbids it
        << run;
  }

  testing::TempDir dir_;
  int listener_ = -1;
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

}  // namespace
}  // namespace digest
