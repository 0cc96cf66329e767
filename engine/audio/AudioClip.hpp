#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace mf {

class AudioClip;
// Clips are immutable once decoded and shared by every source that plays them.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Decoded sound: interleaved signed 16-bit samples at the file's own rate and channel
// count. Decoding needs no sound device, so it may run on a loading thread.
class AudioClip {
public:
  // Decodes a WAV or OGG (Vorbis) file; never null. A missing or unreadable file prints one
  // warning line naming the file and gives a silent clip of that name. Main thread.
  static AudioClipPtr Load(const std::string& path);
  // The same without printing: `error` receives the line ("" on success). Any thread.
  static AudioClipPtr Decode(const std::string& path, std::string& error);
  // Decodes file bytes already in memory; `origin` names them in the error text.
  static AudioClipPtr DecodeMemory(const std::string& name, std::span<const uint8_t> bytes, const std::string& origin,
                                   std::string& error);
  // A clip from samples made in code (tools, tests). Interleaved; a trailing partial frame
  // is dropped.
  static AudioClipPtr FromSamples(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
  static AudioClipPtr Silent(std::string name);

  // The file name without folder and extension: "coin_click_1".
  const std::string& Name() const { return _name; }
  // Seconds of one pass.
  float Length() const;
  int SampleRate() const { return _sampleRate; }
  int Channels() const { return _channels; }
  size_t FrameCount() const { return _samples.size() / static_cast<size_t>(_channels); }
  const std::vector<int16_t>& Samples() const { return _samples; }
  // True for a clip without samples, which plays nothing (a failed load gives one).
  bool IsSilent() const { return _samples.empty(); }

  // The clip as a 16-bit PCM WAV file (what the generator writes and the device backend feeds
  // to SDL2_mixer).
  std::vector<uint8_t> ToWav() const;

  AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

private:
  std::string _name;
  int _sampleRate;
  int _channels;
  std::vector<int16_t> _samples;
};

}  // namespace mf
