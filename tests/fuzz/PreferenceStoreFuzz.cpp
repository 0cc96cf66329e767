// A store file of any bytes: opening must never crash nor lose a write. Whatever the file
// held, a value written to a store that says it persists reads back after reopening.
#include <cstdlib>
#include <filesystem>

#include "engine/platform/PreferenceStore.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mf::fuzz::QuietLog();
  const auto folder = mf::fuzz::Scratch() / "saves";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  mf::fuzz::WriteFile(folder / mf::PreferenceStore::FileName, mf::fuzz::Text(data, size));
  bool persistent = false;
  {
    auto store = mf::PreferenceStore::Open(folder.string());
    persistent = store->IsPersistent();
    store->SetInt("Level", 12345);
    store->SetInt("Coins", -7);
    if (store->GetInt("Level") != 12345) std::abort();
  }
  if (!persistent) return 0;
  auto reopened = mf::PreferenceStore::Open(folder.string());
  if (reopened->GetInt("Level") != 12345 || reopened->GetInt("Coins") != -7) std::abort();
  return 0;
}
