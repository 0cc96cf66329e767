/*
 * Plays audio sources against a NullAudioBackend and reads its voices back, so gains and voice
 * lifetimes can be checked without a sound device. The fixture gives the AudioSystem singleton a
 * new backend for each test and routes new sources through an "Sfx" group at half gain. Play and
 * PlayOneShot start voices, AudioSystem's Step moves time on by exact amounts, and the tests then
 * look at the source or at the backend's voice table. The last test stands outside the fixture and
 * lets MainLoop do the stepping instead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/MainLoop.hpp"

using namespace mf;

namespace {

// One second of a quiet tone at 1 kHz frames per second, so lengths read easily.
AudioClipPtr Tone(const std::string& name, float seconds) {
  std::vector<int16_t> samples(static_cast<size_t>(seconds * 1000));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(1000 * std::sin(0.3 * i));
  return AudioClip::FromSamples(name, 1000, 1, std::move(samples));
}

class AudioSourceTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The system takes ownership of the backend, so the raw pointer is taken before the move. It
    // is valid only until the backend is replaced, which TearDown does.
    auto backend = std::make_unique<NullAudioBackend>();
    null = backend.get();
    AudioSystem::Get().SetBackend(std::move(backend));
    mixer = AudioMixer::Create("m");
    // -6.0206 dB is a factor of 10^(-6.0206/20) = 0.5, so the gains expected below are half the
    // source's own volume.
    sfx = mixer->AddGroup("Sfx", mixer->Master(), -6.0206f);
    mixer->ExposeParameter("masterVolume", "Master");
  }
  // Runs before the fixture's world is destroyed, so the sources in it go away while the system
  // already has another backend.
  void TearDown() override { AudioSystem::Get().UseNullBackend(); }

  AudioSource& NewSource(const AudioClipPtr& clip, bool loop = false) {
    auto& s = world.Create("voice").AddComponent<AudioSource>();
    s.SetClip(clip);
    s.SetOutputGroup(sfx);
    s.SetLoop(loop);
    return s;
  }
  // A voice that is gone gives -1, which cannot be mistaken for the gain 0 of a muted one.
  float GainOf(VoiceId id) { return null->Find(id) ? null->Find(id)->Gain : -1.f; }
  VoiceId OnlyVoice() { return null->Voices().size() == 1 ? null->Voices().begin()->first : 0; }

  World world;
  NullAudioBackend* null = nullptr;
  std::shared_ptr<AudioMixer> mixer;
  std::shared_ptr<AudioMixerGroup> sfx;
};

}  // namespace

TEST_F(AudioSourceTest, PlayRunsForTheClipLengthAtVolumeTimesGroupGain) {
  auto& source = NewSource(Tone("tap", 0.5f));
  source.SetVolume(0.8f);
  source.Play();
  ASSERT_TRUE(source.IsPlaying());
  // 0.8 source volume times 0.5 group gain.
  EXPECT_NEAR(GainOf(OnlyVoice()), 0.4f, 1e-5f);
  AudioSystem::Get().Step(0.25);
  EXPECT_TRUE(source.IsPlaying());
  // The two steps add up to exactly 0.5 s, the clip's length, so a voice must end when its end is
  // reached, not one step later.
  AudioSystem::Get().Step(0.25);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(AudioSystem::Get().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, GainsFollowMuteVolumeParameterAndSnapshots) {
  auto& source = NewSource(Tone("music", 10), true);
  source.Play();
  VoiceId v = OnlyVoice();
  source.SetMute(true);
  // Read without a Step in between: muting reaches a playing voice at once.
  EXPECT_EQ(GainOf(v), 0.f);
  EXPECT_TRUE(source.IsPlaying()) << "a muted source keeps playing";
  source.SetMute(false);
  EXPECT_NEAR(GainOf(v), 0.5f, 1e-5f);

  mixer->SetFloat("masterVolume", -80);
  AudioSystem::Get().Step(0.01);
  // -80 dB would be a factor of 0.0001 by the formula; the exact comparison with 0 requires it to
  // count as full silence.
  EXPECT_EQ(GainOf(v), 0.f);
  mixer->SetFloat("masterVolume", 0);

  auto menu = mixer->AddSnapshot("Menu");
  // This is 20 dB below the group's starting volume, so the gain ends at 0.5 * 0.1 = 0.05. The
  // fade runs in decibels: half-way is -16.02 dB, or 0.158, where a linear fade of the gain would
  // give 0.275.
  menu->SetVolume("Sfx", -26.0206f);
  menu->TransitionTo(1);
  AudioSystem::Get().Step(0.5);  // half-way: -16.02 dB
  EXPECT_NEAR(GainOf(v), 0.158f, 1e-3f);
  AudioSystem::Get().Step(0.5);
  EXPECT_NEAR(GainOf(v), 0.05f, 1e-4f);
}

TEST_F(AudioSourceTest, LoopSwitchedOffFinishesThePassItIsIn) {
  auto& source = NewSource(Tone("loop", 1), true);
  source.Play();
  // Two full passes and half of the third. With looping off, 0.4 s more stays inside that pass,
  // and the last 0.1 s reaches its end at 3.0 s.
  AudioSystem::Get().Step(2.5);
  EXPECT_TRUE(source.IsPlaying());
  source.SetLoop(false);
  AudioSystem::Get().Step(0.4);
  EXPECT_TRUE(source.IsPlaying());
  AudioSystem::Get().Step(0.1);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, StopDisableAndDestroyEndTheVoices) {
  auto clip = Tone("click", 1);
  auto& a = NewSource(clip);
  a.Play();
  a.PlayOneShot(clip, 0.5f);
  EXPECT_EQ(null->Voices().size(), 2u);
  // Stop ends the one-shots as well as the voice started by Play.
  a.Stop();
  EXPECT_TRUE(null->Voices().empty());

  a.Play();
  a.Owner().SetActive(false);
  EXPECT_TRUE(null->Voices().empty());
  a.Play();
  EXPECT_TRUE(null->Voices().empty()) << "an inactive source does not play";

  auto& b = NewSource(clip);
  b.Play();
  world.Destroy(&b.Owner());
  // Destroy only marks the object; the flush removes it and with it the voice.
  world.FlushDestroyed();
  EXPECT_TRUE(null->Voices().empty());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndKeepTheirScale) {
  auto clip = Tone("coin", 1);
  auto& source = NewSource(clip);
  source.Play();
  source.PlayOneShot(clip, 0.5f);
  source.PlayOneShot(Tone("chime", 0.2f));
  EXPECT_EQ(null->Voices().size(), 3u);
  source.SetVolume(0.5f);
  std::vector<float> gains;
  // The checks by index rely on the backend listing voices in the order they were started: Play,
  // the half-scale one-shot, the chime.
  for (auto& [id, voice] : null->Voices()) gains.push_back(voice.Gain);
  EXPECT_NEAR(gains[0], 0.25f, 1e-5f);
  // 0.5 volume * 0.5 group * 0.5 one-shot scale; the new volume multiplies the scale instead of
  // replacing it.
  EXPECT_NEAR(gains[1], 0.125f, 1e-5f);
  EXPECT_NEAR(gains[2], 0.25f, 1e-5f);
  source.Play();  // restarts Play's voice, leaves the one-shots
  EXPECT_EQ(null->Voices().size(), 3u);
  // Longer than the 0.2 s chime but shorter than the two 1 s voices, so just the chime ends.
  AudioSystem::Get().Step(0.3);
  EXPECT_EQ(null->Voices().size(), 2u);
}

TEST_F(AudioSourceTest, SilentOrMissingClipPlaysNothing) {
  auto& source = NewSource(AudioClip::Silent("broken"));
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  source.SetClip(nullptr);
  source.Play();
  source.PlayOneShot(nullptr);
  EXPECT_TRUE(null->Voices().empty());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsThePlayingOne) {
  auto& source = NewSource(Tone("a", 1));
  source.Play();
  source.SetClip(Tone("b", 1));
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, SourceWithoutGroupPlaysAtItsOwnVolume) {
  auto& source = NewSource(Tone("a", 1));
  source.SetOutputGroup(nullptr);
  source.SetVolume(0.3f);
  source.Play();
  EXPECT_NEAR(GainOf(OnlyVoice()), 0.3f, 1e-6f);
}

TEST(AudioInstall, HeadlessLoopStepsTheAudioEachFrame) {
  // Hooks belong to MainLoop as a whole, so they are cleared here to start from Install's alone,
  // and again at the end to leave none for later tests.
  MainLoop::ClearHooks();
  AudioSystem::Install();
  World world;
  LoopOptions options;
  options.Headless = true;
  options.MaxFrames = 12;  // 0.2 s at the fixed step
  auto& source = world.Create("voice").AddComponent<AudioSource>();
  // 150 frames at 1000 per second last 0.15 s, which is less than the 0.2 s the loop runs.
  source.SetClip(AudioClip::FromSamples("beep", 1000, 1, std::vector<int16_t>(150, 100)));
  ASSERT_TRUE(MainLoop::Open(options));
  EXPECT_FALSE(AudioSystem::Get().HasDevice()) << "no device when headless";
  source.Play();
  ASSERT_TRUE(source.IsPlaying());
  while (MainLoop::RunFrame()) {
  }
  EXPECT_FALSE(source.IsPlaying()) << "the 0.15 s clip ended on the loop's real-time clock";
  MainLoop::Close();
  MainLoop::ClearHooks();
}
