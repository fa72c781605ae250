// One DES block: ours next to nettle's, for information only.
#include <benchmark/benchmark.h>
#include <nettle/des.h>

#include <array>
#include <cstdint>

#include "settings/des_block.h"

namespace cardsetup::bench {
namespace {

constexpr std::array<std::uint8_t, 8> KEY{0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};

void DesBlockEncrypt(benchmark::State& state) {
  std::array<std::uint8_t, 8> block{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  for (auto _ : state) {
    DesBlock(block.data(), KEY.data(), DES_ENCRYPT);  // the round keys are worked out on every call
    benchmark::DoNotOptimize(block);
  }
}
BENCHMARK(DesBlockEncrypt)->Repetitions(5)->ReportAggregatesOnly();

// Like DesBlock: the key schedule on every block.
void NettleDesSetKeyAndEncrypt(benchmark::State& state) {
  std::array<std::uint8_t, 8> block{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  des_ctx ctx{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(des_set_key(&ctx, KEY.data()));
    des_encrypt(&ctx, block.size(), block.data(), block.data());
    benchmark::DoNotOptimize(block);
  }
}
BENCHMARK(NettleDesSetKeyAndEncrypt)->Repetitions(5)->ReportAggregatesOnly();

void NettleDesEncryptOnly(benchmark::State& state) {
  std::array<std::uint8_t, 8> block{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  des_ctx ctx{};
  des_set_key(&ctx, KEY.data());
  for (auto _ : state) {
    des_encrypt(&ctx, block.size(), block.data(), block.data());
    benchmark::DoNotOptimize(block);
  }
}
BENCHMARK(NettleDesEncryptOnly)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
}  // namespace cardsetup::bench
