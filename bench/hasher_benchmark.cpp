// Throughput of Hasher fed 8192-byte blocks, per algorithm.
#include <benchmark/benchmark.h>

#include <vector>

#include "digest/hasher.h"
#include "tools/hash_names.h"

namespace {

void BM_Hasher(benchmark::State& state) {
  const auto algorithm = static_cast<digest::Algorithm>(state.range(0));
  state.SetLabel(std::string(digest::HashNames[state.range(0)]));
  constexpr std::size_t kBlock = 8192;
  constexpr std::size_t kBlocks = 128;  // 1 MiB per message
  std::vector<unsigned char> block(kBlock, 0x5a);
  digest::Hasher hasher(algorithm);
  for (auto _ : state) {
    hasher.Reset();
    for (std::size_t i = 0; i < kBlocks; ++i) hasher.Update(block.data(), kBlock);
    benchmark::DoNotOptimize(hasher.FinishHex());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBlock * kBlocks));
}

BENCHMARK(BM_Hasher)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
