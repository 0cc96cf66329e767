// The committed sounds (tools/gen_audio) and mixer layout load cleanly and are usable.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/platform/LogCapture.hpp"

using namespace mf;

namespace {
const std::string kAudio = std::string(MINTFALL_SOURCE_DIR) + "/assets/audio";
}

TEST(AudioAssets, EveryClipLoadsAndSoundsForAPlausibleTime) {
  // Seconds each kind of sound may last.
  const std::map<std::string, std::pair<float, float>> spans = {
      {"stack_", {0.05f, 0.3f}}, {"button_click", {0.02f, 0.2f}}, {"tap_", {0.05f, 0.3f}},
      {"music_", {20.f, 40.f}},  {"victory", {1.f, 4.f}},         {"defeat", {0.8f, 3.f}}};
  // Every clip id the sound records ask for, and the music.
  std::set<std::string> wanted = {"music_meadow", "music_breeze", "music_twilight", "button_click", "crystal_escape"};
  for (const auto& entry : std::filesystem::directory_iterator(std::string(MINTFALL_SOURCE_DIR) + "/assets/sounds")) {
    auto record = nlohmann::json::parse(std::ifstream(entry.path()), nullptr, false);
    if (record.is_object() && record.contains("AudioClips"))
      for (const auto& id : record["AudioClips"]) wanted.insert(id.get<std::string>());
  }
  LogCapture log;
  for (const auto& entry : std::filesystem::directory_iterator(kAudio)) {
    if (entry.path().extension() != ".wav") continue;
    wanted.erase(entry.path().stem().string());
    auto clip = AudioClip::Load(entry.path().string());
    const std::string& name = clip->Name();
    ASSERT_FALSE(clip->IsSilent()) << name;
    EXPECT_EQ(clip->SampleRate(), 22050) << name;
    EXPECT_EQ(clip->Channels(), 1) << name;
    std::pair<float, float> span = {0.05f, 2.5f};
    for (auto& [prefix, s] : spans)
      if (name.rfind(prefix, 0) == 0) span = s;
    EXPECT_GE(clip->Length(), span.first) << name;
    EXPECT_LE(clip->Length(), span.second) << name;
    const auto& s = clip->Samples();
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 8000) << name << " is nearly silent";
    EXPECT_LT(peak, 32000) << name << " clips";
    if (name.rfind("music", 0) == 0) {
      // A loop's seam must be no bigger a step than the music takes anywhere else.
      int widest = 0;
      for (size_t i = 1; i < s.size(); ++i) widest = std::max(widest, std::abs(s[i] - s[i - 1]));
      EXPECT_LE(std::abs(s.front() - s.back()), widest) << name << " clicks at its loop point";
    } else {
      EXPECT_LT(std::abs(s.front()) + std::abs(s.back()), 200) << name << " starts or ends with a click";
    }
  }
  EXPECT_TRUE(wanted.empty()) << "missing: " << *wanted.begin();
  EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(AudioAssets, MixerLayoutLoadsWithTheMasterVolumeParameter) {
  LogCapture log;
  auto mixer = AudioMixer::Load(kAudio + "/Mixer.json");
  EXPECT_EQ(log.Lines().size(), 0u);
  EXPECT_EQ(mixer->Name(), "Main");
  EXPECT_TRUE(mixer->FindSnapshot("Default") && mixer->FindSnapshot("Menu"));
  for (const char* group : {"Sfx", "Ui", "Music"}) EXPECT_TRUE(mixer->FindGroup(group)) << group;
  EXPECT_TRUE(mixer->SetFloat("masterVolume", -80));
  EXPECT_EQ(mixer->FindGroup("Music")->EffectiveGain(), 0.f);
}
