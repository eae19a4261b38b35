// Throughput of Hasher against libcrypto's EVP interface on the same buffer,
// per tool, in updates of 8 KiB (what a file gets) and 128 KiB (standard
// input's reads). Each message is 1 MiB.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <vector>

#include "hash/hasher.h"
#include "support/libcrypto_reference.h"
#include "tools/hash_names.h"

namespace {

// Times both implementations over the same rows: Arguments registers each pair of tool index and
// update size for both benchmarks, and each run reads the pair back through range(0) and range(1).
// The buffer and the hashing state are built before the timed loop and reused, so an iteration
// costs one reset, the updates and the finish.
constexpr std::size_t kMessage = std::size_t{1} << 20;

const digest::Tool& ToolOf(const benchmark::State& state) {
  return digest::HashNames[static_cast<std::size_t>(state.range(0))];
}

void BM_Hasher(benchmark::State& state) {
  const digest::Tool& tool = ToolOf(state);
  const std::size_t update = static_cast<std::size_t>(state.range(1));
  state.SetLabel(std::string(tool.name));
  std::vector<unsigned char> buffer(kMessage, 0x5a);
  digest::Hasher hasher(tool.algorithm, tool.digest_length);
  for (auto _ : state) {
    hasher.Restart();
    // The update size must divide kMessage, because each call passes a full update: 8192 makes 128
    // calls and 131072 makes 8, both ending exactly at the buffer's end.
    for (std::size_t at = 0; at < kMessage; at += update) hasher.Update(buffer.data() + at, update);
    benchmark::DoNotOptimize(hasher.FinishHex());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMessage));
}

void BM_LibcryptoEvp(benchmark::State& state) {
  const digest::Tool& tool = ToolOf(state);
  const std::size_t update = static_cast<std::size_t>(state.range(1));
  state.SetLabel(std::string(tool.name));
  std::vector<unsigned char> buffer(kMessage, 0x5a);
  // Fetched once outside the loop, so that looking up the algorithm is not counted in each
  // message.
  EVP_MD* md = EVP_MD_fetch(nullptr, digest::testing::ReferenceName(tool).c_str(), nullptr);
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  if (md == nullptr || context == nullptr) {
    // The timed loop is not entered on this path; control goes on to the two frees below, which
    // accept null.
    state.SkipWithError("libcrypto lacks the algorithm");
  } else {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
      EVP_DigestInit_ex2(context, md, nullptr);
      for (std::size_t at = 0; at < kMessage; at += update) {
        EVP_DigestUpdate(context, buffer.data() + at, update);
      }
      EVP_DigestFinal_ex(context, out, &length);
      benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMessage));
  }
  EVP_MD_CTX_free(context);
  EVP_MD_free(md);
}

void Arguments(benchmark::internal::Benchmark* benchmark) {
  for (int tool = 0; tool < static_cast<int>(digest::HashNames.size()); ++tool) {
    for (const int update : {8192, 131072}) benchmark->Args({tool, update});
  }
  benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Hasher)->Apply(Arguments);
BENCHMARK(BM_LibcryptoEvp)->Apply(Arguments);

}  // namespace

BENCHMARK_MAIN();
