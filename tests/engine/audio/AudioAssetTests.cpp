// The committed sounds (tools/gen_audio) and mixer layout load cleanly and are usable.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/MusicFile.hpp"
#include "engine/platform/LogCapture.hpp"

using namespace mf;

namespace {
// Built from the source directory given at compile time, so the tests do not depend on the
// directory they are run from.
const std::string kAudio = std::string(MINTFALL_SOURCE_DIR) + "/assets/audio";
}

TEST(AudioAssets, EveryClipLoadsAndSoundsForAPlausibleTime) {
  // Seconds each kind of sound may last.
  const std::map<std::string, std::pair<float, float>> spans = {
      {"stack_", {0.05f, 0.3f}}, {"button_click", {0.02f, 0.2f}}, {"tap_", {0.05f, 0.3f}},
      {"victory", {1.f, 4.f}},   {"defeat", {0.8f, 3.f}}};
  // Every clip id the sound records ask for.
  std::set<std::string> wanted = {"button_click", "crystal_escape"};
  for (const auto& entry : std::filesystem::directory_iterator(std::string(MINTFALL_SOURCE_DIR) + "/assets/sounds")) {
    // Parsing with exceptions turned off yields a discarded value for a malformed file. That is
    // not an object, so the next line passes over it.
    auto record = nlohmann::json::parse(std::ifstream(entry.path()), nullptr, false);
    if (record.is_object() && record.contains("AudioClips"))
      for (const auto& id : record["AudioClips"]) wanted.insert(id.get<std::string>());
  }
  LogCapture log;
  for (const auto& entry : std::filesystem::directory_iterator(kAudio)) {
    if (entry.path().extension() != ".wav") continue;
    // Ticks the id off; whatever is left after the loop has no sound file.
    wanted.erase(entry.path().stem().string());
    auto clip = AudioClip::Load(entry.path().string());
    const std::string& name = clip->Name();
    ASSERT_FALSE(clip->IsSilent()) << name;
    EXPECT_EQ(clip->SampleRate(), 22050) << name;
    EXPECT_EQ(clip->Channels(), 1) << name;
    // Used for names that match none of the prefixes. No listed prefix begins another, so at most
    // one entry replaces it.
    std::pair<float, float> span = {0.05f, 2.5f};
    for (auto& [prefix, s] : spans)
      if (name.rfind(prefix, 0) == 0) span = s;
    EXPECT_GE(clip->Length(), span.first) << name;
    EXPECT_LE(clip->Length(), span.second) << name;
    const auto& s = clip->Samples();
    int peak = 0;
    // Widened to int first, as the magnitude of -32768 does not fit in 16 bits.
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 8000) << name << " is nearly silent";
    EXPECT_LT(peak, 32000) << name << " clips";
    // A sound that begins or stops far from zero jumps there audibly, so the first and last
    // samples together must stay below 200.
    EXPECT_LT(std::abs(s.front()) + std::abs(s.back()), 200) << name << " starts or ends with a click";
  }
  // The message is built only on failure, when the set has a first element to show.
  EXPECT_TRUE(wanted.empty()) << "missing: " << *wanted.begin();
  // The capture covers the whole loop, so one warning from any clip fails the test.
  EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(AudioAssets, EverySongIsACompressedMinuteOrTwoThatDecodesWhole) {
  const auto list = nlohmann::json::parse(std::ifstream(kAudio + "/Music Player.json"));
  ASSERT_GE(list["Songs"].size(), 3u);
  for (const auto& id : list["Songs"]) {
    const std::string path = kAudio + "/" + id.get<std::string>() + ".ogg";
    float seconds = 0;
    std::string error;
    ASSERT_TRUE(MusicFile::Length(path, seconds, error)) << error;
    EXPECT_GE(seconds, 60.f) << path;
    EXPECT_LE(seconds, 120.f) << path;
    EXPECT_TRUE(MusicFile::Check(path, error)) << error;
    // Compressed: well under the 2 bytes a sample the same song would take as PCM.
    EXPECT_LT(std::filesystem::file_size(path), static_cast<uintmax_t>(seconds * 22050 * 2 / 4)) << path;
    auto song = AudioClip::Load(path);
    int peak = 0;
    for (int16_t v : song->Samples()) peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 8000) << path << " is nearly silent";
    EXPECT_LT(peak, 32000) << path << " clips";
  }
}

TEST(AudioAssets, ADamagedSongIsNamed) {
  const std::string good = kAudio + "/song_meadow.ogg";
  const std::string bad = ::testing::TempDir() + "damaged_song.ogg";
  {
    std::ifstream in(good, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes.resize(bytes.size() / 2);  // cut off in the middle, as a broken download would be
    // Overwrites 4000 bytes in the middle of what is left with a fixed pattern, so the stream is
    // corrupt as well as short. This needs at least 8000 bytes after the cut, hence a song of
    // 16000 or more.
    for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 4000; ++i) bytes[i] = static_cast<char>(i * 7);
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before it is checked.
    std::ofstream(bad, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string error;
  EXPECT_FALSE(MusicFile::Check(bad, error));
  EXPECT_NE(error.find("damaged_song.ogg: the song is damaged"), std::string::npos) << error;
  // A file that is absent must be told apart from one that is damaged, and both messages name the
  // file.
  EXPECT_FALSE(MusicFile::Check(kAudio + "/no_such_song.ogg", error));
  EXPECT_NE(error.find("no_such_song.ogg: cannot open the song"), std::string::npos) << error;
  std::remove(bad.c_str());
}

TEST(AudioAssets, MixerLayoutLoadsWithTheMasterVolumeParameter) {
  LogCapture log;
  auto mixer = AudioMixer::Load(kAudio + "/Mixer.json");
  EXPECT_EQ(log.Lines().size(), 0u);
  EXPECT_EQ(mixer->Name(), "Main");
  EXPECT_TRUE(mixer->FindSnapshot("Default") && mixer->FindSnapshot("Menu"));
  for (const char* group : {"Sfx", "Ui", "Music"}) EXPECT_TRUE(mixer->FindGroup(group)) << group;
  EXPECT_TRUE(mixer->SetFloat("masterVolume", -80));
  // Muting the master has to reach its child groups. The comparison is exact because -80 dB counts
  // as silence, not as a very small gain.
  EXPECT_EQ(mixer->FindGroup("Music")->EffectiveGain(), 0.f);
}
