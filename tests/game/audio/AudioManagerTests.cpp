/*
 * Drives AudioManager on a null audio backend in steps of 1/60 second and checks how it limits,
 * loops, mixes and chooses sounds. Most tests call Make first, which creates the owner object and
 * a configured manager; Play then adds an AudioSource to the anchor's object for each voice it
 * admits. Tests compare the manager's count per clip with the sources found on the owner. Voices
 * end as frames are stepped, so counts fall after RunFor and not between two calls in a row.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/LogCapture.hpp"
#include "engine/platform/Random.hpp"
#include "engine/platform/Resources.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/audio/NullSoundService.hpp"
#include "game/audio/SoundClips.hpp"
#include "game/content/ContentDatabase.hpp"
#include "tests/game/audio/AudioFixture.hpp"

using namespace mf;

namespace {

// Something on the owner object for the voices to be attached beside.
struct Anchor : Component {};

// At 1000 mono samples per second the sample count is the length in milliseconds: 0.5 seconds
// gives 500. Each call makes a separate clip, even for a name used before.
AudioClipPtr Tone(const std::string& name, float seconds) {
  return AudioClip::FromSamples(name, 1000, 1, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 1000));
}

// As a base class, AudioFixture has set up the backend and the mixer before the test body starts,
// and restores a null backend after it.
struct AudioManagerTest : ::testing::Test, test::AudioFixture {
  // Call this before using owner, anchor or manager, which are null until then. The default limit
  // is meant for clips without a row of their own.
  void Make(std::vector<AudioClipLimit> limits, int32_t defaultLimit = 2) {
    AudioManagerSettings settings;
    settings.AudioClipLimits = std::move(limits);
    settings.DefaultSoundsLimit = defaultLimit;
    // These names must match the snapshots that AudioFixture adds to the mixer.
    settings.Snapshots = {{AudioMixerSnapshotType::Default, "Default"}, {AudioMixerSnapshotType::Menu, "Menu"}};
    owner = &frames.world.Create("owner");
    anchor = &owner->AddComponent<Anchor>();
    manager = &frames.world.Create("AudioManager").AddComponent<AudioManager>();
    manager->Configure(settings, mixer);
    Frame();
  }
  size_t Voices() const { return owner->GetComponents<AudioSource>().size(); }

  GameObject* owner = nullptr;
  Anchor* anchor = nullptr;
  AudioManager* manager = nullptr;
};

}  // namespace

TEST_F(AudioManagerTest, EachClipIsHeldToItsLimitAfterItsFirstPlay) {
  Make({{"capped", 0}, {"pair", 2}});
  // pair and twin share a name but are two clip objects, which separates lookup of a limit by name
  // from counting by clip.
  AudioClipPtr capped = Tone("capped", 1), pair = Tone("pair", 1), twin = Tone("pair", 1);

  manager->Play(*anchor, capped, sfx);
  EXPECT_EQ(manager->CountOf(capped), 1) << "the very first play is admitted even with a limit of 0";
  manager->Play(*anchor, capped, sfx);
  EXPECT_EQ(manager->CountOf(capped), 1) << "afterwards the limit holds";

  for (int i = 0; i < 3; ++i) manager->Play(*anchor, pair, sfx);
  EXPECT_EQ(manager->CountOf(pair), 2);
  manager->Play(*anchor, twin, sfx);
  EXPECT_EQ(manager->CountOf(twin), 1) << "a clip of the same name has the same row but its own count";
  // One voice of capped, two of pair and one of twin; the refused plays left no source behind.
  EXPECT_EQ(Voices(), 4u);

  // 63 frames, just past the end of the one-second clips.
  RunFor(1.05);
  EXPECT_EQ(manager->CountOf(pair), 0) << "ended voices give their count back";
  EXPECT_EQ(Voices(), 0u) << "and their sources";
  manager->Play(*anchor, capped, sfx);
  EXPECT_EQ(manager->CountOf(capped), 0) << "limit 0: never again once the first play is over";
  manager->Play(*anchor, pair, sfx);
  EXPECT_EQ(manager->CountOf(pair), 1);
}

TEST_F(AudioManagerTest, AStoppedLoopFinishesItsPassAndLetsItsClipPlayAgain) {
  Make({{"hum", 1}});
  AudioClipPtr hum = Tone("hum", 0.5f);
  manager->Play(*anchor, hum, sfx, true);
  RunFor(1.2);  // two passes and a bit
  EXPECT_EQ(manager->CountOf(hum), 1) << "a loop keeps its count while it sounds";
  manager->Play(*anchor, hum, sfx);
  EXPECT_EQ(Voices(), 1u) << "limit 1: no second voice while the loop sounds";

  manager->StopLoop("hum");
  // Fetch the source before stepping on: once the voice has ended its component is removed, and
  // this pointer must not be used.
  AudioSource* source = owner->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(source->Loop()) << "it finishes the pass it is in";
  // After 1.2 seconds the loop was 0.2 into its third pass of 0.5, so 0.3 remained and 0.35 runs
  // past the end.
  RunFor(0.35);
  EXPECT_EQ(manager->CountOf(hum), 0);
  EXPECT_EQ(Voices(), 0u);
  manager->Play(*anchor, hum, sfx);
  EXPECT_EQ(manager->CountOf(hum), 1) << "the clip plays again";

  manager->StopLoop("hum");  // not looping: nothing to stop
  EXPECT_EQ(owner->GetComponent<AudioSource>()->Clip(), hum);
}

TEST_F(AudioManagerTest, OnlyTheFirstLoopOfAClipIsReachable) {
  // No clip has a row here, so the default limit of 5 admits both loops.
  Make({}, 5);
  AudioClipPtr hum = Tone("hum", 0.5f);
  manager->Play(*anchor, hum, sfx, true);
  manager->Play(*anchor, hum, sfx, true);
  manager->StopLoop("hum");
  manager->StopLoop("hum");
  auto sources = owner->GetComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_FALSE(sources[0]->Loop());
  EXPECT_TRUE(sources[1]->Loop()) << "the second looping voice sounds on";
}

TEST_F(AudioManagerTest, TheMixStatesAreBitsNotAStack) {
  Make({});
  auto sfxDb = [&] { return sfx->VolumeDb(); };
  manager->SetState(AudioMixerSnapshotType::Resume);
  EXPECT_EQ(manager->CurrentType(), 1) << "Resume without Menu does nothing";
  manager->SetState(AudioMixerSnapshotType::Menu);
  manager->SetState(AudioMixerSnapshotType::Menu);
  // Long enough for the change of snapshot to finish; the volume is read again at each check
  // because the lambda asks the group.
  RunFor(0.6);
  EXPECT_NEAR(sfxDb(), -20, 0.01);
  // 3 is the Default bit 1 together with the Menu bit 2. Setting Menu a second time leaves 3 as it
  // is, so a single Resume brings back 1.
  EXPECT_EQ(manager->CurrentType(), 3);
  manager->SetState(AudioMixerSnapshotType::Resume);
  RunFor(0.6);
  EXPECT_NEAR(sfxDb(), 0, 0.01) << "one Resume returns to Default";
  EXPECT_EQ(manager->CurrentType(), 1);

  LogCapture log;
  manager->SetState(AudioMixerSnapshotType::None);  // no row for it
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains("no mixer snapshot is set for the None state")) << log.Lines().front().Text;
  EXPECT_EQ(manager->CurrentType(), 1) << "and nothing changes";
}

TEST_F(AudioManagerTest, TheSoundSwitchSilencesTheMixAndMutesTheSources) {
  Event<bool> changed;
  bool saved = false;  // switched off before the service starts
  bool loaded = false;
  GameObject& ambient = frames.world.Create("ambient");
  AudioSource& wind = ambient.AddComponent<AudioSource>();
  wind.SetClip(Tone("wind", 2));
  wind.SetLoop(true);
  AudioManager& m = frames.world.Create("AudioManager").AddComponent<AudioManager>();
  m.Configure({}, mixer);
  m.AddSource(&wind);
  m.ListenToSoundSetting([&] { return saved; }, &changed);
  m.SetLoadingComplete([&] { return loaded; });
  // 1 is neither of the values expected below, so a read that wrote nothing would be noticed.
  float db = 1;
  RunFor(0.5);
  ASSERT_TRUE(mixer->GetFloat("masterVolume", db));
  EXPECT_EQ(db, -80.f) << "the start applies the setting it finds";
  EXPECT_TRUE(wind.Mute());
  EXPECT_FALSE(wind.IsPlaying()) << "the sources wait for the end of loading";
  // Sfx hangs below Master, so it falls silent too. By the formula -80 dB would be a gain of
  // 0.0001; the exact 0 shows that the mixer treats it as silence.
  EXPECT_EQ(mixer->FindGroup("Sfx")->EffectiveGain(), 0.f);

  loaded = true;
  Frame();
  EXPECT_TRUE(wind.IsPlaying());
  // saved is still false, so the new state must come from the event's argument. It takes effect at
  // once, without a frame in between.
  changed.Raise(true);
  mixer->GetFloat("masterVolume", db);
  EXPECT_EQ(db, 0.f);
  EXPECT_FALSE(wind.Mute());
}

TEST_F(AudioManagerTest, ClipChoiceLeavesTheGameGeneratorAlone) {
  Make({}, 100);
  ContentDatabase db(Resources::Root());
  db.AddDocument("sounds/Three", {{"AudioClips", {"a", "b", "c"}}, {"AudioMixerGroup", "Sfx"}});
  std::map<std::string, AudioClipPtr> clips{{"a", Tone("a", 1)}, {"b", Tone("b", 1)}, {"c", Tone("c", 1)}};
  manager->SetClipSource([&](const std::string& id) { return clips[id]; });
  Random::Seed(5);
  // The first value after seeding with 5 is the reference. Had Play drawn from the same generator,
  // the value read after the 30 plays would differ.
  const float expected = Random::Value();
  Random::Seed(5);
  for (int i = 0; i < 30; ++i) manager->Play(*anchor, &db.Sound("Three"));
  EXPECT_EQ(Random::Value(), expected);
  // The limit of 100 refuses none of the 30 plays and no frame runs, so the counts still hold
  // every choice. With even odds a given clip would be missed about 5 times in a million.
  for (auto& [id, clip] : clips) EXPECT_GT(manager->CountOf(clip), 0) << id << " was never chosen";
}

TEST_F(AudioManagerTest, AMissingClipIsNamedOnceAndPlaysNothing) {
  Make({});
  // No clip source is set here, so the lookup goes to the sound files, where this name does not
  // exist.
  ContentDatabase db(Resources::Root());
  db.AddDocument("sounds/Lost", {{"AudioClips", {"no_such_clip"}}, {"AudioMixerGroup", "Sfx"}});
  LogCapture log;
  manager->Play(*anchor, &db.Sound("Lost"));
  manager->Play(*anchor, &db.Sound("Lost"));
  EXPECT_EQ(Voices(), 0u);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("audio/no_such_clip.wav: cannot open the sound clip")) << log.Lines()[0].Text;
  // SoundClips is shared by the process, so it is emptied to keep this lookup out of later tests.
  SoundClips::Get().Clear();
}

TEST(NullSoundServiceTest, SaysOnceThatNothingIsConnected) {
  World world;
  Anchor& anchor = world.Create("owner").AddComponent<Anchor>();
  LogCapture log;
  NullSoundService quiet(true), unconnected(false);
  AudioClipPtr clip = Tone("tap", 0.1f);
  quiet.Play(anchor, clip, nullptr, false);
  EXPECT_TRUE(log.Lines().empty());
  unconnected.Play(anchor, clip, nullptr, false);
  unconnected.Play(anchor, clip, nullptr, false);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].Text, "no sound service connected; sounds are not played");
}
