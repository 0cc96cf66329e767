// Cost of one saved write (a transaction synced to disk) and of a read, on this machine's disk.
#include "engine/platform/PreferenceStore.hpp"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

std::string TempFolder() {
  char pattern[] = "/tmp/mintfall-bench-XXXXXX";
  return mkdtemp(pattern) ? pattern : "/tmp";
}

void BM_PreferenceWrite(benchmark::State& state) {
  std::string folder = TempFolder();
  auto store = mf::PreferenceStore::Open(folder);
  int32_t value = 0;
  for (auto _ : state) store->SetInt("Coins", ++value);
  store.reset();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PreferenceWrite)->Unit(benchmark::kMillisecond);

void BM_PreferenceRead(benchmark::State& state) {
  auto store = mf::PreferenceStore::InMemory();
  store->SetInt("Level", 3);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("Level"));
}
BENCHMARK(BM_PreferenceRead);

}  // namespace
