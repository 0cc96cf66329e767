#pragma once
#include <SDL_mixer.h>

#include <string>

namespace mf {

// SDL2_mixer, opened when the audio device is: the library and what it pulls in (decoders,
// a synthesiser, sound servers) would otherwise be loaded and linked before the program's
// first line runs, a cost paid before the window can show anything.
struct MixerLibrary {
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_ChannelFinished) ChannelFinished = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_ExpireChannel) ExpireChannel = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_LoadMUS) LoadMUS = nullptr;
  decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
  decltype(&::Mix_HaltMusic) HaltMusic = nullptr;

  // The library, loaded at the first call and kept; null with `error` set when it or one of
  // its functions is missing.
  static const MixerLibrary* Get(std::string& error);
};

}  // namespace mf
