/*
 * Checks how sounds get into an AudioClip: from samples through WAV bytes and back, from files
 * that cannot be read, and from 8-bit data in memory. Loading never fails outright for the bad
 * files here; it gives a silent clip named after the file and logs one warning, whereas decoding
 * from memory reports through an error string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.hpp"
#include "engine/platform/LogCapture.hpp"

using namespace mf;

namespace {
// Writes the bytes to a temporary directory named after the process id, so that test runs side by
// side do not overwrite each other, and returns the path. Callers remove the file themselves.
std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  auto dir = std::filesystem::temp_directory_path() / ("mf_audio_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto path = dir / name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}
}  // namespace

TEST(AudioClip, WavRoundTripKeepsSamplesRateAndName) {
  // Seven samples in two channels make three whole frames with one sample left over. The values
  // include both 16-bit extremes, which must survive the round trip unchanged.
  auto clip = AudioClip::FromSamples("x", 22050, 2, {1, -2, 300, -400, 32767, -32768, 7});
  EXPECT_EQ(clip->FrameCount(), 3u) << "the partial frame is dropped";
  std::string path = WriteFile("coin_click_2.wav", clip->ToWav());
  LogCapture log;
  auto loaded = AudioClip::Load(path);
  EXPECT_EQ(log.Lines().size(), 0u);
  EXPECT_EQ(loaded->Name(), "coin_click_2");
  EXPECT_EQ(loaded->SampleRate(), 22050);
  EXPECT_EQ(loaded->Channels(), 2);
  EXPECT_EQ(loaded->Samples(), clip->Samples());
  EXPECT_FLOAT_EQ(loaded->Length(), 3.f / 22050);
  std::filesystem::remove(path);
}

TEST(AudioClip, UnreadableFilesGiveOneLineAndASilentClip) {
  auto wav = AudioClip::FromSamples("x", 8000, 1, std::vector<int16_t>(800, 5))->ToWav();
  struct Case {
    std::string Path;
    const char* Says;
  };
  // Keeps the opening WAV marker but stops inside the header, so the file is recognised as WAV and
  // then refused, unlike the garbage file, which matches no format.
  std::vector<uint8_t> truncated(wav.begin(), wav.begin() + 30);
  std::vector<uint8_t> badOgg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 1, 2, 3};
  const Case cases[] = {
      {"/nonexistent/audio/tap.wav", "cannot open"},
      {WriteFile("garbage.wav", {'h', 'e', 'l', 'l', 'o'}), "not a WAV or OGG"},
      {WriteFile("truncated.wav", truncated), "not a readable WAV"},
      {WriteFile("broken.ogg", badOgg), "not a readable OGG"},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so the count of one line below belongs to this file alone.
    LogCapture log;
    auto clip = AudioClip::Load(c.Path);
    ASSERT_TRUE(clip) << c.Path;
    EXPECT_TRUE(clip->IsSilent()) << c.Path;
    EXPECT_EQ(clip->Length(), 0.f);
    EXPECT_EQ(clip->Name(), std::filesystem::path(c.Path).stem().string());
    ASSERT_EQ(log.Lines().size(), 1u) << c.Path;
    EXPECT_EQ(log.Lines()[0].Level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains(c.Path)) << log.Lines()[0].Text;
    EXPECT_TRUE(log.Contains(c.Says)) << log.Lines()[0].Text;
    std::filesystem::remove(c.Path);
  }
}

TEST(AudioClip, EightBitWavIsConvertedTo16Bit) {
  // 8-bit PCM is unsigned: 128 is the zero line.
  std::vector<uint8_t> wav = {'R', 'I', 'F', 'F', 40,  0,   0,   0,   'W',  'A',  'V', 'E', 'f',  'm',  't', ' ',
                              16,  0,   0,   0,   1,   0,   1,   0,   0x40, 0x1F, 0,   0,   0x40, 0x1F, 0,   0,
                              1,   0,   8,   0,   'd', 'a', 't', 'a', 4,    0,    0,   0,   128,  255,  0,   128};
  std::string error;
  auto clip = AudioClip::DecodeMemory("u8", wav, "u8.wav", error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(clip->FrameCount(), 4u);
  EXPECT_EQ(clip->Samples()[0], 0);
  // Scaling the distance from 128 by 256 turns 255 into 32512 and 0 into -32768; the bounds leave
  // room for slightly different scaling.
  EXPECT_GT(clip->Samples()[1], 32000);
  EXPECT_LT(clip->Samples()[2], -32000);
}
