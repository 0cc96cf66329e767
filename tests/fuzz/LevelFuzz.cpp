// A level file of any bytes: read and checked like `mintfall --level FILE`. Bad input must
// end as one ContentError; any other exception or a sanitizer report is a fault.
#include <nlohmann/json.hpp>

#include "engine/platform/ContentError.hpp"
#include "engine/platform/JsonReader.hpp"
#include "engine/platform/Resources.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/field/LevelFile.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mf::fuzz::QuietLog();
  static const bool settings = mf::SettingsFacade::Instance() != nullptr;
  (void)settings;
  const std::string name = "levels/Fuzz.json";
  try {
    const nlohmann::json json = mf::Resources::Parse(mf::fuzz::Text(data, size), name);
    mf::ContentDatabase& db = mf::ContentDatabase::Instance();
    db.Transaction([&] { return mf::LevelFile::Read(mf::JsonReader(json, name), db); });
  } catch (const mf::ContentError&) {
  }
  return 0;
}
