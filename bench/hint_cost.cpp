// What asking for a file ahead of its turn costs the thread that asks, and
// what the confinement adds to an open: HintStartOfFile on files in memory
// and not, beside the way it was asked before (the path opened for reading
// without waiting: cheaper, but it opened a named pipe or a device that
// the path had become), and each of its steps alone. Run twice by
// bench/run.sh: as it is, and with --confined, where the run confines
// itself first as the program does. Files of 40 KiB in a directory of its
// own, $TMPDIR/digest-hint-cost (a disk: a tmpfs keeps every file in
// memory), made where missing and left for the next run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "os/confinement.h"
#include "os/read_hints.h"

namespace {

constexpr int kFiles = 2000;
constexpr std::uint64_t kSize = 40 << 10;

const std::vector<std::string>& Files() {
  static const std::vector<std::string> files = [] {
    const char* tmp = std::getenv("TMPDIR");
    const std::string directory = std::string(tmp ? tmp : "/var/tmp") + "/digest-hint-cost";
    mkdir(directory.c_str(), 0755);
    std::vector<std::string> made;
    const std::string block(kSize, 'x');
    for (int i = 0; i < kFiles; ++i) {
      made.push_back(directory + "/f" + std::to_string(i));
      struct stat there;
      if (stat(made.back().c_str(), &there) == 0 && there.st_size == kSize) continue;
      const int fd = open(made.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd < 0 || write(fd, block.data(), block.size()) != static_cast<ssize_t>(kSize)) {
        std::abort();
      }
      fsync(fd);
      close(fd);
    }
    return made;
  }();
  return files;
}

void Evict() {
  for (const std::string& file : Files()) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
  }
}

// Runs `step` on each file in turn; range(0) 1: the files not in memory,
// pushed out before each pass through them (not timed).
template <typename Step>
void OverFiles(benchmark::State& state, Step step) {
  const std::vector<std::string>& files = Files();
  const bool cold = state.range(0) == 1;
  std::size_t at = 0;
  for (auto _ : state) {
    if (at == 0 && cold) {
      state.PauseTiming();
      Evict();
      state.ResumeTiming();
    }
    step(files[at]);
    at = (at + 1) % files.size();
  }
  state.SetLabel(cold ? "not in memory" : "in memory");
}

void BM_HintStartOfFile(benchmark::State& state) {
  OverFiles(state, [](const std::string& path) {
    benchmark::DoNotOptimize(digest::HintStartOfFile(path, kSize, 1 << 20));
  });
}

// The earlier way: open for reading by path, then look.
void BM_HintByOpeningThePath(benchmark::State& state) {
  OverFiles(state, [](const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct statx status;
    statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_TYPE | STATX_SIZE, &status);
    posix_fadvise(fd, 0, kSize, POSIX_FADV_WILLNEED);
    close(fd);
  });
}

// The steps of HintStartOfFile but the request: reaching the file by
// path, its status, and opening it again through /proc/self/fd.
void BM_ReachAndLook(benchmark::State& state) {
  OverFiles(state, [](const std::string& path) {
    const int reached = open(path.c_str(), O_PATH | O_CLOEXEC);
    struct statx status;
    statx(reached, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_TYPE | STATX_SIZE, &status);
    close(reached);
  });
}

void BM_ReachLookAndOpenAgain(benchmark::State& state) {
  static const int descriptors = open("/proc/self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC);
  OverFiles(state, [](const std::string& path) {
    const int reached = open(path.c_str(), O_PATH | O_CLOEXEC);
    struct statx status;
    statx(reached, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_TYPE | STATX_SIZE, &status);
    char again[16];
    std::snprintf(again, sizeof again, "%d", reached);
    close(openat(descriptors, again, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    close(reached);
  });
}

// A file's own open at its turn, and its close: what the confinement's
// check of each open adds to (run with and without --confined).
void BM_OpenForReading(benchmark::State& state) {
  OverFiles(state,
            [](const std::string& path) { close(open(path.c_str(), O_RDONLY | O_CLOEXEC)); });
}

// Confine() itself, once per child process (timed in the child).
void BM_Confine(benchmark::State& state) {
  for (auto _ : state) {
    int result[2];
    if (pipe(result) != 0) std::abort();
    const pid_t child = fork();
    if (child == 0) {
      const auto start = std::chrono::steady_clock::now();
      digest::Confine();
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      _exit(write(result[1], &seconds, sizeof seconds) == sizeof seconds ? 0 : 1);
    }
    double seconds = 0;
    if (read(result[0], &seconds, sizeof seconds) != sizeof seconds) std::abort();
    waitpid(child, nullptr, 0);
    close(result[0]);
    close(result[1]);
    state.SetIterationTime(seconds);
  }
}

BENCHMARK(BM_HintStartOfFile)->Arg(0)->Arg(1);
BENCHMARK(BM_HintByOpeningThePath)->Arg(0)->Arg(1);
BENCHMARK(BM_ReachAndLook)->Arg(0);
BENCHMARK(BM_ReachLookAndOpenAgain)->Arg(0);
BENCHMARK(BM_OpenForReading)->Arg(0);

}  // namespace

int main(int argc, char** argv) {
  bool confined = false;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--confined") == 0) {
      confined = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  Files();  // made before the run gives up its right to write
  if (confined) {
    digest::Confine();
  } else {
    benchmark::RegisterBenchmark("BM_Confine", BM_Confine)->UseManualTime()->Iterations(200);
  }
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
