// Throughput of Hasher fed 8192-byte blocks, per tool.
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "digest/hasher.h"
#include "tools/hash_names.h"

namespace {

void BM_Hasher(benchmark::State& state) {
  const digest::Tool& tool = digest::HashNames[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(std::string(tool.name));
  constexpr std::size_t kBlock = 8192;
  constexpr std::size_t kBlocks = 128;  // 1 MiB per message
  std::vector<unsigned char> block(kBlock, 0x5a);
  std::optional<digest::Hasher> hasher = digest::Hasher::Create(tool);
  if (!hasher) {
    state.SkipWithError("libcrypto lacks the algorithm");
    return;
  }
  for (auto _ : state) {
    hasher->Restart();
    for (std::size_t i = 0; i < kBlocks; ++i) hasher->Update(block.data(), kBlock);
    benchmark::DoNotOptimize(hasher->FinishHex());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBlock * kBlocks));
}

BENCHMARK(BM_Hasher)
    ->DenseRange(0, static_cast<int>(digest::HashNames.size()) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
