/*
 * Covers AudioMixer: decibel conversion, gain through the group tree, timed moves between
 * snapshots, exposed parameters, and layouts read from JSON. Volumes are set on groups in
 * decibels, by snapshots or parameters, and multiplied as gains from the master down. Transitions
 * advance only when the mixer is stepped, so the tests choose the elapsed time. Loading at run
 * time falls back to a plain mixer with a warning, while the content check throws for the same
 * file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.hpp"
#include "engine/platform/ContentError.hpp"
#include "engine/platform/LogCapture.hpp"

using namespace mf;

TEST(AudioMixer, DecibelConversionTable) {
  struct Case {
    float Db;
    float Gain;
  };
  // The gain is 10 to the power dB / 20, so -20 gives 0.1. Above 20 dB it stays at 10, and from
  // -80 down it is exactly 0.
  const Case cases[] = {{0, 1},   {-6.0206f, 0.5f}, {-20, 0.1f},          {-40, 0.01f}, {6.0206f, 2},
                        {20, 10}, {40, 10},         {-79.9f, 1.0116e-4f}, {-80, 0},     {-200, 0}};
  for (const auto& c : cases) {
    // The tolerance is a thousandth of the expected gain, plus a tiny fixed part for the rows that
    // expect 0.
    EXPECT_NEAR(AudioMixer::DecibelsToGain(c.Db), c.Gain, c.Gain * 1e-3f + 1e-7f) << c.Db << " dB";
    // Only rows inside the limits can be turned back: 40 dB becomes gain 10, which would return as
    // 20, and -200 becomes 0, which returns as -80.
    if (c.Gain > 0 && c.Db <= 20) {
      EXPECT_NEAR(AudioMixer::GainToDecibels(c.Gain), c.Db, 1e-2f) << c.Gain;
    }
  }
  EXPECT_EQ(AudioMixer::DecibelsToGain(std::nanf("")), 0.f);
  EXPECT_EQ(AudioMixer::GainToDecibels(0), -80.f);
  EXPECT_EQ(AudioMixer::GainToDecibels(-1), -80.f);
}

TEST(AudioMixer, EffectiveGainIsTheProductDownTheTree) {
  auto mixer = AudioMixer::Create("m");
  auto music = mixer->AddGroup("Music", mixer->Master(), -6.0206f);
  auto ambience = mixer->AddGroup("Ambience", music, -20);
  ASSERT_TRUE(music && ambience);
  // Half for Music times a tenth for Ambience is 0.05, with the master at 1. Halving the master
  // below halves both groups.
  EXPECT_NEAR(ambience->EffectiveGain(), 0.05f, 1e-5f);
  ASSERT_TRUE(mixer->ExposeParameter("masterVolume", "Master"));
  ASSERT_TRUE(mixer->SetFloat("masterVolume", -6.0206f));
  EXPECT_NEAR(ambience->EffectiveGain(), 0.025f, 1e-5f);
  EXPECT_NEAR(music->EffectiveGain(), 0.25f, 1e-5f);
  mixer->SetFloat("masterVolume", -80);
  EXPECT_EQ(ambience->EffectiveGain(), 0.f);

  EXPECT_FALSE(mixer->AddGroup("Music", mixer->Master())) << "names are unique";
  auto other = AudioMixer::Create("other");
  // The parent must belong to the same mixer, so a master from elsewhere is refused.
  EXPECT_FALSE(mixer->AddGroup("Stray", other->Master())) << "a parent of another mixer";
}

TEST(AudioMixer, SnapshotTransitionInterpolatesInDecibelsOverRealTime) {
  auto mixer = AudioMixer::Create("m");
  auto sfx = mixer->AddGroup("Sfx", mixer->Master(), 0);
  auto music = mixer->AddGroup("Music", mixer->Master(), -10);
  auto loud = mixer->AddSnapshot("Default");
  auto menu = mixer->AddSnapshot("Menu");
  // Edits only what the snapshot holds; the groups keep their volumes until a transition is
  // started.
  ASSERT_TRUE(menu->SetVolume("Sfx", -40));
  ASSERT_TRUE(menu->SetVolume("Music", -20));
  EXPECT_FALSE(menu->SetVolume("Nope", 0));
  EXPECT_FLOAT_EQ(loud->Volume("Music"), -10) << "a new snapshot holds the volumes of that moment";

  menu->TransitionTo(0.5f);
  EXPECT_TRUE(mixer->IsTransitioning());
  EXPECT_FLOAT_EQ(sfx->VolumeDb(), 0);
  mixer->Step(0.125);
  // A quarter of the time has passed, so Sfx is a quarter of the way from 0 to -40, and Music has
  // gone from -10 to -12.5.
  EXPECT_FLOAT_EQ(sfx->VolumeDb(), -10);
  EXPECT_FLOAT_EQ(music->VolumeDb(), -12.5f);
  mixer->Step(0.125);
  EXPECT_FLOAT_EQ(sfx->VolumeDb(), -20);

  // Replaced half-way: the new transition starts where the old one stood.
  mixer->TransitionTo(*loud, 1.0f);
  // The old transition stood at -20 for Sfx and -15 for Music. Half-way from there to 0 and -10
  // gives -10 and -12.5.
  mixer->Step(0.5);
  EXPECT_FLOAT_EQ(sfx->VolumeDb(), -10);
  EXPECT_FLOAT_EQ(music->VolumeDb(), -12.5f);
  // A step longer than the time left must stop at the target instead of running past it.
  mixer->Step(10);
  EXPECT_FLOAT_EQ(sfx->VolumeDb(), 0);
  EXPECT_FALSE(mixer->IsTransitioning());
  EXPECT_EQ(mixer->TargetSnapshot(), "Default");

  // No Step follows: a transition of zero length has to be complete when the call returns.
  mixer->TransitionTo(*menu, 0);
  EXPECT_FLOAT_EQ(sfx->VolumeDb(), -40) << "no time: at once";
  EXPECT_FALSE(mixer->IsTransitioning());
}

TEST(AudioMixer, PinnedParameterStaysOutOfTransitionsUntilCleared) {
  auto mixer = AudioMixer::Create("m");
  auto master = mixer->Master();
  ASSERT_TRUE(mixer->ExposeParameter("masterVolume", "Master"));
  EXPECT_FALSE(mixer->ExposeParameter("masterVolume", "Master"));
  EXPECT_FALSE(mixer->ExposeParameter("x", "Nope"));
  auto quiet = mixer->AddSnapshot("Quiet");
  quiet->SetVolume("Master", -30);

  // Setting the parameter pins the volume: the transition to -30 runs its full second, yet the
  // group stays at -80.
  mixer->SetFloat("masterVolume", -80);
  mixer->TransitionTo(*quiet, 1);
  mixer->Step(1);
  float db = 0;
  ASSERT_TRUE(mixer->GetFloat("masterVolume", db));
  EXPECT_FLOAT_EQ(db, -80);
  // The refused value must not disturb the pinned one, which is still -80 on the next line.
  EXPECT_FALSE(mixer->SetFloat("masterVolume", std::nanf(""))) << "NaN is refused";
  EXPECT_FLOAT_EQ(master->VolumeDb(), -80);
  mixer->SetFloat("masterVolume", 0);
  EXPECT_FLOAT_EQ(master->Gain(), 1);
  mixer->SetFloat("masterVolume", 99);
  EXPECT_FLOAT_EQ(master->VolumeDb(), 20) << "clamped";
  ASSERT_TRUE(mixer->ClearFloat("masterVolume"));
  // The snapshot's value was tracked while the pin hid it, so clearing gives -30 and not the
  // volume from before the transition.
  EXPECT_FLOAT_EQ(master->VolumeDb(), -30) << "back to what the snapshot drove";
}

TEST(AudioMixer, UnknownParameterWarnsOncePerName) {
  auto mixer = AudioMixer::Create("Main");
  LogCapture log;
  EXPECT_FALSE(mixer->SetFloat("masterVolume", 0));
  EXPECT_FALSE(mixer->SetFloat("masterVolume", -80));
  float db;
  EXPECT_FALSE(mixer->GetFloat("masterVolume", db));
  // Three failed calls, two to set and one to get, share a single warning, so code that asks every
  // frame does not flood the log.
  ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains("'Main'"));
  EXPECT_TRUE(log.Contains("masterVolume"));
}

TEST(AudioMixer, SnapshotOfAnotherMixerIsIgnored) {
  auto a = AudioMixer::Create("a");
  auto b = AudioMixer::Create("b");
  auto snap = b->AddSnapshot("s");
  snap->SetVolume("Master", -50);
  LogCapture log;
  a->TransitionTo(*snap, 0);
  // Both mixers have a group called "Master", so matching by name would have applied -50. The
  // snapshot is tied to the mixer that made it.
  EXPECT_FLOAT_EQ(a->Master()->VolumeDb(), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST(AudioMixer, JsonLayout) {
  auto layout = nlohmann::json::parse(R"({
    "name": "Main",
    "groups": [{"name": "Master", "volume": -3}, {"name": "Sfx"}, {"name": "Music", "volume": -6},
               {"name": "Stings", "parent": "Music", "volume": -2}],
    "snapshots": [{"name": "Default"}, {"name": "Menu", "volumes": {"Music": -16}}],
    "parameters": {"masterVolume": "Master"},
    "start": "Menu"})");
  std::string error;
  // Stings can name Music as its parent because Music is listed earlier.
  auto mixer = AudioMixer::FromJson(layout, "audio/Mixer.json", error);
  ASSERT_TRUE(mixer) << error;
  EXPECT_EQ(mixer->Name(), "Main");
  EXPECT_EQ(mixer->FindGroup("Stings")->Parent(), mixer->FindGroup("Music"));
  EXPECT_FLOAT_EQ(mixer->FindGroup("Music")->VolumeDb(), -16) << "the start snapshot is applied";
  // A snapshot without volumes takes those of the groups, so Default keeps -6 for Music even
  // though Menu was applied at the start.
  EXPECT_FLOAT_EQ(mixer->FindSnapshot("Default")->Volume("Music"), -6);
  EXPECT_TRUE(mixer->SetFloat("masterVolume", -80));
}

TEST(AudioMixer, JsonLayoutErrorsNameFileAndPointer) {
  struct Case {
    const char* Json;
    const char* Message;
  };
  // The expected text begins with the file name given to FromJson and the pointer. A missing name
  // is reported at the place where it should stand, "/groups/0/name", and the root is written as
  // "/".
  const Case cases[] = {
      {R"([])", "m.json: /: an object"},
      {R"({"groups": [{"name": "A", "parent": "B"}]})",
       "m.json: /groups/0/parent: the name of a group listed before it"},
      {R"({"groups": [{"name": "A"}, {"name": "A"}]})", "m.json: /groups/1/name: a group name not used before"},
      {R"({"groups": [{"volume": 1}]})", "m.json: /groups/0/name: a name"},
      {R"({"groups": [{"name": "A", "volume": "loud"}]})", "m.json: /groups/0/volume: a volume in decibels"},
      {R"({"snapshots": [{"name": "S", "volumes": {"Music": 0}}]})",
       "m.json: /snapshots/0/volumes/Music: the name of a group of this mixer"},
      {R"({"parameters": {"masterVolume": "Nope"}})", "m.json: /parameters/masterVolume: the name of a group"},
      {R"({"snapshots": [{"name": "S"}], "start": "T"})", "m.json: /start: the name of one of the snapshots"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(AudioMixer::FromJson(nlohmann::json::parse(c.Json), "m.json", error)) << c.Json;
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix;
    // the message may go on after it.
    EXPECT_EQ(error.rfind(c.Message, 0), 0u) << c.Json << " gave: " << error;
  }
}

TEST(AudioMixer, MissingLayoutFileFallsBackToAPlainMixer) {
  LogCapture log;
  auto mixer = AudioMixer::Load("/nonexistent/Mixer.json");
  ASSERT_TRUE(mixer);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains("/nonexistent/Mixer.json"));
  // The plain mixer has to expose this parameter too, as callers set it without knowing whether a
  // layout was loaded.
  EXPECT_TRUE(mixer->SetFloat("masterVolume", -80)) << "the game can still mute";
}

TEST(AudioMixer, BadLayoutFilesWarnOnceAtRunTimeAndFailTheContentCheck) {
  struct Case {
    const char* Text;
    const char* Says;
  };
  // 1e400 is too large even for a double, so the parser itself rejects the text and no pointer to
  // the value exists. 1e300 parses but does not fit in a float, so it is refused as a volume at
  // its own place.
  const Case cases[] = {
      {R"({"groups": [{"name": "A", "volume": 1e400}]})", "Mixer.json: /: valid JSON (number overflow"},
      {R"({"groups": [{"name": "A", "volume": 1e300}]})", "Mixer.json: /groups/0/volume: a volume in decibels"},
      {R"({"groups": [)", "Mixer.json: /: valid JSON (parse error"},
  };
  const std::string path = std::filesystem::temp_directory_path() / ("mintfall-mixer-" + std::to_string(getpid()));
  for (const auto& c : cases) {
    // Each case overwrites the same file, and the temporary stream is closed before the mixer
    // reads it.
    std::ofstream(path, std::ios::binary) << c.Text;
    LogCapture log;
    auto mixer = AudioMixer::Load(path);
    ASSERT_TRUE(mixer) << c.Text;
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << c.Text;
    EXPECT_TRUE(mixer->SetFloat("masterVolume", 0)) << "the plain mixer stands in";
    try {
      // The second argument is the name shown in errors, so the message speaks of
      // "audio/Mixer.json" and not of the temporary path.
      AudioMixer::CheckFile(path, "audio/Mixer.json");
      ADD_FAILURE() << c.Text << " passed the check";
    } catch (const ContentError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(std::string("audio/") + c.Says, 0), 0u) << e.what();
    }
  }
  std::filesystem::remove(path);
}
