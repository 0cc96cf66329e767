// A translation table of any bytes: read, looked up and formatted with numbers, as the
// game's texts are. A bad table must fall back with a warning, never crash.
#include <array>

#include "engine/platform/Localization.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mf::fuzz::QuietLog();
  const auto folder = mf::fuzz::Scratch() / "i18n";
  static const bool made = [&] {
    std::filesystem::create_directories(folder);
    mf::fuzz::WriteFile(folder / "en.json", R"({"Play": "Play", "Level": "Level {0}"})");
    return true;
  }();
  (void)made;
  mf::fuzz::WriteFile(folder / "de.json", mf::fuzz::Text(data, size));
  mf::Localization texts(folder.string());
  texts.SetLanguage("de");
  const std::array<float, 3> values{12.f, -0.5f, 1e9f};
  for (const auto& [term, text] : texts.Terms("de")) {
    texts.Translate(term);
    for (size_t n = 0; n <= values.size(); ++n) texts.Format(term, std::span<const float>(values.data(), n));
  }
  return 0;
}
