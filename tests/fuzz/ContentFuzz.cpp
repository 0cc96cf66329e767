// The shipped content with one file replaced. The first line of the input names the file
// ("coins/Coin 1.json"), the rest is its text; then every content check runs, as
// `mintfall --check-content` does. Bad input must end as one ContentError.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/ContentError.hpp"
#include "engine/platform/Resources.hpp"
#include "game/content/ContentCheck.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/field/LevelFile.hpp"
#include "game/flow/LevelCatalogue.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mf::fuzz::QuietLog();
  static const bool registered = [] {
    mf::LevelFile::RegisterContentCheck();
    mf::LevelCatalogue::RegisterContentCheck();
    return true;
  }();
  (void)registered;
  const std::string_view input = mf::fuzz::Text(data, size);
  const size_t newline = input.find('\n');
  if (newline == std::string_view::npos) return 0;
  std::string file(input.substr(0, newline));
  if (!file.ends_with(".json")) return 0;
  const std::string resource = file.substr(0, file.size() - 5);
  if (!mf::Resources::IsSafePath(resource)) return 0;
  try {
    mf::ContentDatabase db(mf::Resources::Root());
    db.AddDocument(resource, mf::Resources::Parse(input.substr(newline + 1), file));
    mf::ContentCheck::RunOn(db);
  } catch (const mf::ContentError&) {
  }
  return 0;
}
