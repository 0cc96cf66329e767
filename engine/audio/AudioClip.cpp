/*
 * Turns WAV and OGG Vorbis data into interleaved 16-bit samples and writes such samples back out
 * as WAV. Load calls Decode, which reads the file and passes its bytes to DecodeMemory; that picks
 * a decoder by the leading tags. A decoder reports failure with a null clip and an error text, and
 * DecodeMemory swaps the null for a silent clip, so callers tell failure by the text.
 */
#include "engine/audio/AudioClip.hpp"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/Log.hpp"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace mf {

namespace {

bool StartsWith(std::span<const uint8_t> bytes, size_t offset, const char* tag) {
  size_t n = std::strlen(tag);
  return bytes.size() >= offset + n && std::memcmp(bytes.data() + offset, tag, n) == 0;
}

std::string StemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Converts the sample format only: source and target of the conversion share rate and channel
// count. The cast of the size to int relies on the limit checked in DecodeMemory. The 1 passed to
// SDL_LoadWAV_RW makes SDL close the stream, on failure too.
AudioClipPtr DecodeWav(const std::string& name, std::span<const uint8_t> bytes, const std::string& origin,
                       std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
    error = origin + ": not a readable WAV file (" + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels, spec.freq) < 0) {
    error = origin + ": unsupported WAV sample format (" + SDL_GetError() + ")";
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  // SDL converts in place, so the buffer must have room for the widest stage. 1000 bytes of 8-bit
  // mono become 2000 bytes, which gives 1000 samples.
  std::vector<uint8_t> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
  if (length > 0) std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = origin + ": cannot convert the WAV samples (" + std::string(SDL_GetError()) + ")";
    return nullptr;
  }
  // len_cvt is filled in by the conversion, so without one the loaded length counts.
  size_t outBytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
  std::vector<int16_t> samples(outBytes / sizeof(int16_t));
  if (!samples.empty()) std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
  return AudioClip::FromSamples(name, spec.freq, spec.channels, std::move(samples));
}

// The frame count is per channel: 1000 stereo frames hold 2000 values. The output comes from
// malloc and is released with free on both paths, after the samples are copied.
AudioClipPtr DecodeOgg(const std::string& name, std::span<const uint8_t> bytes, const std::string& origin,
                       std::string& error) {
  int channels = 0, rate = 0;
  short* output = nullptr;
  int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &output);
  if (frames < 0 || channels <= 0 || rate <= 0) {
    std::free(output);
    error = origin + ": not a readable OGG Vorbis file";
    return nullptr;
  }
  std::vector<int16_t> samples(output, output + static_cast<size_t>(frames) * static_cast<size_t>(channels));
  std::free(output);
  return AudioClip::FromSamples(name, rate, channels, std::move(samples));
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _samples(std::move(samples)) {}

// Rejects a rate or channel count that would make Length or FrameCount divide by zero; the
// constructor itself does not check. 7 samples in 2 channels are cut to 6, which is 3 frames.
AudioClipPtr AudioClip::FromSamples(std::string name, int sampleRate, int channels, std::vector<int16_t> samples) {
  if (sampleRate <= 0 || channels <= 0) return Silent(std::move(name));
  samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
  return std::make_shared<const AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
}

// Rate and channel count only have to be above zero here, so that the length comes out as 0.
AudioClipPtr AudioClip::Silent(std::string name) {
  return std::make_shared<const AudioClip>(std::move(name), 22050, 1, std::vector<int16_t>{});
}

float AudioClip::Length() const {
  return static_cast<float>(static_cast<double>(FrameCount()) / static_cast<double>(_sampleRate));
}

AudioClipPtr AudioClip::DecodeMemory(const std::string& name, std::span<const uint8_t> bytes, const std::string& origin,
                                     std::string& error) {
  error.clear();
  AudioClipPtr clip;
  // Both decoders take the size as an int, so larger input is refused before the tags are looked
  // at.
  if (bytes.size() > static_cast<size_t>(INT32_MAX))
    error = origin + ": sound file too large";
  else if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE"))
    clip = DecodeWav(name, bytes, origin, error);
  else if (StartsWith(bytes, 0, "OggS"))
    clip = DecodeOgg(name, bytes, origin, error);
  else
    error = origin + ": not a WAV or OGG sound file";
  if (!clip) {
    error += "; the clip stays silent";
    return Silent(name);
  }
  return clip;
}

AudioClipPtr AudioClip::Decode(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open the sound clip (" + std::strerror(errno) + "); the clip stays silent";
    // DecodeMemory is not reached on this path, so the silent clip and the full error text are
    // made here.
    return Silent(StemOf(path));
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeMemory(StemOf(path), bytes, path, error);
}

AudioClipPtr AudioClip::Load(const std::string& path) {
  std::string error;
  AudioClipPtr clip = Decode(path, error);
  if (!error.empty()) Log::Warning("{}", error);
  return clip;
}

std::vector<uint8_t> AudioClip::ToWav() const {
  const uint32_t dataBytes = static_cast<uint32_t>(_samples.size() * sizeof(int16_t));
  std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
  size_t at = 0;
  // Writes the low byte first whatever the machine's byte order: put(0x1234, 2) stores 34 12.
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(t[i]);
  };
  tag("RIFF");
  // The size leaves out the 8 bytes of the RIFF tag and of this field: 44 - 8 = 36, plus the
  // samples.
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(static_cast<uint32_t>(_channels), 2);
  put(static_cast<uint32_t>(_sampleRate), 4);
  // Bytes per second, then bytes per frame: mono at 22050 gives 44100 and 2.
  put(static_cast<uint32_t>(_sampleRate * _channels * 2), 4);
  put(static_cast<uint32_t>(_channels * 2), 2);
  put(16, 2);
  tag("data");
  put(dataBytes, 4);
  for (int16_t s : _samples) put(static_cast<uint16_t>(s), 2);
  return out;
}

}  // namespace mf
