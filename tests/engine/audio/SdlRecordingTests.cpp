// Plays through SDL2_mixer on SDL's disk driver, which writes what the device would have
// played to a file in real time, and reads the recording back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/SdlAudioBackend.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

using namespace mf;

namespace {

// With the 0.5 s and 440 Hz used below, the clip holds 220 whole cycles, so it loops without a
// jump in the wave.
AudioClipPtr Sine(float seconds, float hz, int16_t amplitude) {
  const int rate = 22050;
  std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
  return AudioClip::FromSamples("sine", rate, 1, std::move(samples));
}

// Opens the device on a file of its own, lets real time pass with RunFor, and reads the result
// with RecordedWindows. That last call closes the device, so it has to come after all playing and
// all checks on live sources.
class SdlRecordingTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes running side by side from writing to the same file.
    path = (std::filesystem::temp_directory_path() / ("mf_disk_audio_" + std::to_string(::getpid()) + ".raw")).string();
    // SDL looks at these variables when audio is opened, so both must be set before OpenDevice.
    // The final 1 overwrites a value already in the environment.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    ASSERT_TRUE(AudioSystem::Get().OpenDevice());
    ASSERT_TRUE(AudioSystem::Get().HasDevice());
    format = static_cast<SdlAudioBackend&>(AudioSystem::Get().Backend()).Format();
    // RecordedWindows reads the file as native 16-bit samples; with another format its numbers
    // would mean nothing, so the test ends here.
    ASSERT_EQ(format.Format, AUDIO_S16SYS);
  }
  void TearDown() override {
    AudioSystem::Get().Close();
    std::filesystem::remove(path);
  }

  // Frames of the main loop, in real time, as the device consumes it.
  void RunFor(double seconds) {
    auto start = std::chrono::steady_clock::now();
    auto last = start;
    while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      auto now = std::chrono::steady_clock::now();
      // Passes the time measured, not the 10 ms asked for, because a sleep may last longer and the
      // system's clock would then fall behind the device.
      AudioSystem::Get().Step(std::chrono::duration<double>(now - last).count());
      last = now;
    }
  }

  // RMS of consecutive 20 ms windows of the recording (all channels).
  std::vector<double> RecordedWindows() {
    AudioSystem::Get().Close();  // flushes and closes the file
    std::ifstream in(path, std::ios::binary);
    std::vector<int16_t> pcm((std::filesystem::file_size(path)) / 2);
    in.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
    // A fiftieth of a second in frames, times the channels, because the samples are interleaved.
    // At 44100 Hz in stereo that is 882 * 2 = 1764 samples.
    size_t window = static_cast<size_t>(format.Frequency / 50) * static_cast<size_t>(format.Channels);
    std::vector<double> rms;
    // A last piece shorter than a window is dropped.
    for (size_t at = 0; at + window <= pcm.size(); at += window) {
      double sum = 0;
      for (size_t i = at; i < at + window; ++i) sum += double(pcm[i]) * pcm[i];
      rms.push_back(std::sqrt(sum / static_cast<double>(window)));
    }
    return rms;
  }

  std::string path;
  SdlAudioBackend::DeviceFormat format;
  World world;
};

}  // namespace

TEST_F(SdlRecordingTest, SnapshotAndMasterVolumeAreHeardInTheRecording) {
  auto mixer = AudioMixer::Create("Main");
  auto sfx = mixer->AddGroup("Sfx", mixer->Master());
  mixer->ExposeParameter("masterVolume", "Master");
  auto quiet = mixer->AddSnapshot("Quiet");
  // -20 dB is a factor of 0.1, the level looked for in the middle part of the recording.
  quiet->SetVolume("Sfx", -20);

  auto& source = world.Create("voice").AddComponent<AudioSource>();
  source.SetClip(Sine(0.5f, 440, 12000));
  source.SetOutputGroup(sfx);
  source.SetLoop(true);
  source.Play();
  RunFor(0.4);
  // The fade spans only two or three windows of 20 ms, so most of the 0.4 s that follows is at the
  // final level.
  quiet->TransitionTo(0.05f);
  RunFor(0.4);
  mixer->SetFloat("masterVolume", -80);
  RunFor(0.3);
  EXPECT_TRUE(source.IsPlaying()) << "silenced through the mixer, still playing";

  auto rms = RecordedWindows();
  ASSERT_GT(rms.size(), 30u) << "the disk driver recorded about a second";
  // Levels are compared with the loudest window, so the checks do not depend on how the output is
  // scaled. A sine of amplitude 12000 has an RMS of about 8485, well above the 4000 asked for.
  double loudest = *std::max_element(rms.begin(), rms.end());
  EXPECT_GT(loudest, 4000) << "the recording is not silent";
  // Expect: loud windows, then windows near -20 dB (0.1), then silence to the end.
  int lastLoud = -1, firstQuiet = -1, lastQuiet = -1, loud = 0, quietCount = 0;
  for (int i = 0; i < static_cast<int>(rms.size()); ++i) {
    double r = rms[static_cast<size_t>(i)] / loudest;
    // The two bands leave a gap from 0.2 to 0.5, so windows caught in the middle of the fade may
    // count as neither loud nor quiet.
    if (r >= 0.5) lastLoud = i, ++loud;
    if (r >= 0.05 && r <= 0.2) {
      if (firstQuiet < 0) firstQuiet = i;
      lastQuiet = i;
      ++quietCount;
    }
  }
  EXPECT_GE(loud, 5);
  ASSERT_GE(quietCount, 5);
  EXPECT_GT(firstQuiet, lastLoud) << "quieter after the snapshot transition";
  int silentTail = 0;
  // Begins after the last quiet window, so every window from there on must be below 1% of the
  // loudest.
  for (int i = lastQuiet + 1; i < static_cast<int>(rms.size()); ++i) {
    EXPECT_LT(rms[static_cast<size_t>(i)], loudest * 0.01) << "window " << i << " after masterVolume -80 dB";
    ++silentTail;
  }
  EXPECT_GE(silentTail, 5) << "silent after masterVolume -80 dB";
}

TEST_F(SdlRecordingTest, VoicesEndOnTheMainThreadAfterTheDeviceFinishesThem) {
  auto& shortOne = world.Create("a").AddComponent<AudioSource>();
  shortOne.SetClip(Sine(0.1f, 660, 8000));
  shortOne.Play();
  auto& looping = world.Create("b").AddComponent<AudioSource>();
  looping.SetClip(Sine(0.2f, 330, 8000));
  looping.SetLoop(true);
  looping.Play();
  // Leaves 0.25 s beyond the short clip's length for the device's buffering and for the main loop
  // to notice the end.
  RunFor(0.35);
  EXPECT_FALSE(shortOne.IsPlaying());
  EXPECT_TRUE(looping.IsPlaying());
  looping.SetLoop(false);  // ends at the end of its current pass, within 0.2 s
  RunFor(0.35);
  EXPECT_FALSE(looping.IsPlaying());
  EXPECT_EQ(AudioSystem::Get().VoiceCount(), 0u);
}
