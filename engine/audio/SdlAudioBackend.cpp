#include "engine/audio/SdlAudioBackend.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/MixerLibrary.hpp"
#include "engine/core/Assert.hpp"
#include "engine/platform/Log.hpp"

namespace mf {

namespace {

constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

// Set on SDL2_mixer's audio thread (or inside Mix_HaltChannel); read on the main thread.
std::array<std::atomic<bool>, kMaxChannels> g_channelDone{};
bool g_open = false;
const MixerLibrary* g_mix = nullptr;  // set by the first Open that finds the library

void SDLCALL OnChannelFinished(int channel) {
  if (channel >= 0 && channel < kMaxChannels) g_channelDone[static_cast<size_t>(channel)].store(true);
}

int ToMixVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)); }

// With no sound server and no sound card, SDL would fall through to ALSA, whose library
// prints a screenful of its own errors; say it in one line instead.
bool NothingToPlayOn() {
  if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return false;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(runtime) / "pulse" / "native", ec) ||
        std::filesystem::exists(std::filesystem::path(runtime) / "pipewire-0", ec))
      return false;
  }
  std::ifstream cards("/proc/asound/cards");
  // Linux without ALSA in the kernel has no /proc/asound at all; elsewhere let SDL try.
  if (!cards) return std::filesystem::exists("/proc/self");
  std::string line;
  while (std::getline(cards, line))
    if (!line.empty() && line.find_first_not_of(' ') != std::string::npos &&
        std::isdigit(static_cast<unsigned char>(line[line.find_first_not_of(' ')])))
      return false;
  return true;
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
  MF_ASSERT(!g_open, "only one SdlAudioBackend may be open; close the previous one first");
  if (NothingToPlayOn()) {
    error = "no sound card or sound server found";
    return nullptr;
  }
  std::string missing;
  if (!(g_mix = MixerLibrary::Get(missing))) {
    error = missing;
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio driver (") + SDL_GetError() + ")";
    return nullptr;
  }
  if (g_mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = std::string("no audio device (") + Mix_GetError() + ")";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  g_mix->QuerySpec(&backend->_format.Frequency, &backend->_format.Format, &backend->_format.Channels);
  const char* driver = SDL_GetCurrentAudioDriver();
  backend->_name = std::string("SDL2_mixer (") + (driver ? driver : "?") + ")";
  int channels = g_mix->AllocateChannels(kFirstChannels);
  backend->_channels.resize(static_cast<size_t>(channels));
  for (auto& flag : g_channelDone) flag.store(false);
  g_mix->ChannelFinished(&OnChannelFinished);
  g_open = true;
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  StopMusic();
  g_mix->ChannelFinished(nullptr);
  g_mix->HaltChannel(-1);
  _channels.clear();
  for (auto& [key, cached] : _chunks) g_mix->FreeChunk(cached.Chunk);
  _chunks.clear();
  g_mix->CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClipPtr& clip) {
  auto it = _chunks.find(clip.get());
  if (it != _chunks.end() && it->second.Clip.lock() == clip) return it->second.Chunk;
  if (it != _chunks.end()) {  // an old clip at the same address
    g_mix->FreeChunk(it->second.Chunk);
    _chunks.erase(it);
  }
  // Handing SDL2_mixer a WAV lets it convert to the device's rate and format.
  std::vector<uint8_t> wav = clip->ToWav();
  Mix_Chunk* chunk = g_mix->LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (!chunk) {
    Log::Warning("audio: clip '{}' cannot be played on this device ({})", clip->Name(), Mix_GetError());
    return nullptr;
  }
  _chunks[clip.get()] = Cached{clip, chunk};
  return chunk;
}

int SdlAudioBackend::FreeChannel() {
  for (size_t i = 0; i < _channels.size(); ++i)
    if (_channels[i].Voice == 0) return static_cast<int>(i);
  int have = static_cast<int>(_channels.size());
  if (have >= kMaxChannels) return -1;
  int now = g_mix->AllocateChannels(std::min(have * 2, kMaxChannels));
  _channels.resize(static_cast<size_t>(now));
  return now > have ? have : -1;
}

uint32_t SdlAudioBackend::PassMilliseconds(const Channel& c) const {
  const int bytesPerFrame = SDL_AUDIO_BITSIZE(_format.Format) / 8 * _format.Channels;
  if (!c.Chunk || bytesPerFrame <= 0 || _format.Frequency <= 0) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(c.Chunk->alen) * 1000u /
                               (static_cast<uint64_t>(bytesPerFrame) * static_cast<uint64_t>(_format.Frequency)));
}

bool SdlAudioBackend::Start(VoiceId voice, const AudioClipPtr& clip, bool loop, float gain) {
  if (!clip || clip->IsSilent()) return false;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return false;
  int ch = FreeChannel();
  if (ch < 0) {
    if (!_warnedFull) Log::Warning("audio: all {} voices are busy; further sounds are dropped", kMaxChannels);
    _warnedFull = true;
    return false;
  }
  g_channelDone[static_cast<size_t>(ch)].store(false);
  g_mix->Volume(ch, ToMixVolume(gain));  // before it starts, so the first buffer is not loud
  if (g_mix->PlayChannelTimed(ch, chunk, loop ? -1 : 0, -1) < 0) return false;
  Channel& c = _channels[static_cast<size_t>(ch)];
  c = Channel{voice, clip, chunk, loop, false, SDL_GetTicks()};
  _voiceChannel[voice] = ch;
  return true;
}

void SdlAudioBackend::SetGain(VoiceId voice, float gain) {
  if (auto it = _voiceChannel.find(voice); it != _voiceChannel.end()) g_mix->Volume(it->second, ToMixVolume(gain));
}

void SdlAudioBackend::SetLoop(VoiceId voice, bool loop) {
  auto it = _voiceChannel.find(voice);
  if (it == _voiceChannel.end()) return;
  Channel& c = _channels[static_cast<size_t>(it->second)];
  if (c.Loop == loop) return;
  c.Loop = loop;
  if (!loop) {
    // SDL2_mixer cannot change a playing chunk's loop count: halt it at the end of this pass
    // instead (on the mixer's clock, so within one device buffer of the real end).
    uint32_t pass = std::max<uint32_t>(1, PassMilliseconds(c));
    uint32_t elapsed = SDL_GetTicks() - c.StartTicks;
    g_mix->ExpireChannel(it->second, static_cast<int>(pass - elapsed % pass));
    c.Expiring = true;
  } else if (c.Expiring) {
    g_mix->ExpireChannel(it->second, 0);  // still in its last pass: keep looping
    c.Expiring = false;
  }
  // A voice started without looping that is switched to looping restarts when it ends (Step).
}

void SdlAudioBackend::Release(int channel) {
  Channel& c = _channels[static_cast<size_t>(channel)];
  _voiceChannel.erase(c.Voice);
  c = Channel{};
}

void SdlAudioBackend::Stop(VoiceId voice) {
  auto it = _voiceChannel.find(voice);
  if (it == _voiceChannel.end()) return;
  int ch = it->second;
  g_mix->HaltChannel(ch);  // runs the finished callback before it returns
  g_channelDone[static_cast<size_t>(ch)].store(false);
  Release(ch);
}

void SdlAudioBackend::StopAll() {
  g_mix->HaltChannel(-1);
  for (size_t i = 0; i < _channels.size(); ++i) {
    g_channelDone[i].store(false);
    if (_channels[i].Voice) Release(static_cast<int>(i));
  }
}

void SdlAudioBackend::Step(double, std::vector<VoiceId>& finished) {
  for (size_t i = 0; i < _channels.size(); ++i) {
    Channel& c = _channels[i];
    if (c.Voice == 0 || !g_channelDone[i].exchange(false)) continue;
    if (c.Loop && !c.Expiring) {  // switched to looping after it started once
      int ch = static_cast<int>(i);
      if (g_mix->PlayChannelTimed(ch, c.Chunk, -1, -1) >= 0) {
        c.StartTicks = SDL_GetTicks();
        continue;
      }
    }
    finished.push_back(c.Voice);
    Release(static_cast<int>(i));
  }
  for (auto it = _chunks.begin(); it != _chunks.end();) {
    if (it->second.Clip.expired()) {
      g_mix->FreeChunk(it->second.Chunk);
      it = _chunks.erase(it);
    } else {
      ++it;
    }
  }
}

// [SECTION] Music

bool SdlAudioBackend::StartMusic(const std::string& path, float gain) {
  StopMusic();
  _music = g_mix->LoadMUS(path.c_str());
  if (!_music) {
    Log::Warning("{}: cannot play the song ({})", path, Mix_GetError());
    return false;
  }
  g_mix->VolumeMusic(ToMixVolume(gain));
  if (g_mix->PlayMusic(_music, 1) != 0) {
    Log::Warning("{}: cannot play the song ({})", path, Mix_GetError());
    StopMusic();
    return false;
  }
  return true;
}

void SdlAudioBackend::SetMusicGain(float gain) { g_mix->VolumeMusic(ToMixVolume(gain)); }

void SdlAudioBackend::StopMusic() {
  if (!_music) return;
  g_mix->HaltMusic();
  g_mix->FreeMusic(_music);
  _music = nullptr;
}

}  // namespace mf
