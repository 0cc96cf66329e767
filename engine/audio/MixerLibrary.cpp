/*
 * Loads SDL2_mixer at run time and fills a table of function pointers from it. The first call to
 * Get does the work; its outcome, good or bad, is kept in statics and given to later calls without
 * another try.
 */
#include "engine/audio/MixerLibrary.hpp"

#include <dlfcn.h>

namespace mf {

namespace {
constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

// Looks up one symbol and casts it to the type of the field it fills. Only the first missing name
// is kept, for the failure text.
template <class Fn>
bool Bind(void* handle, const char* name, Fn& fn, std::string& missing) {
  fn = reinterpret_cast<Fn>(dlsym(handle, name));
  if (!fn && missing.empty()) missing = name;
  return fn != nullptr;
}
}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string& error) {
  static MixerLibrary library;
  static std::string failure;
  static bool tried = false;
  if (!tried) {
    tried = true;
    // Local: its symbols serve this table only. SDL2 itself is the one already loaded.
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      // dlerror clears its message once read, so the result is kept; it can also be null.
      const char* why = dlerror();
      failure = std::string("cannot load ") + kSoname + " (" + (why ? why : "not found") + ")";
    } else {
      std::string missing;
      MixerLibrary& m = library;
      // The handle is never closed, since these pointers are valid only while the library stays
      // loaded.
      Bind(handle, "Mix_OpenAudio", m.OpenAudio, missing);
      Bind(handle, "Mix_CloseAudio", m.CloseAudio, missing);
      Bind(handle, "Mix_QuerySpec", m.QuerySpec, missing);
      Bind(handle, "Mix_AllocateChannels", m.AllocateChannels, missing);
      Bind(handle, "Mix_ChannelFinished", m.ChannelFinished, missing);
      Bind(handle, "Mix_LoadWAV_RW", m.LoadWAV_RW, missing);
      Bind(handle, "Mix_FreeChunk", m.FreeChunk, missing);
      Bind(handle, "Mix_PlayChannelTimed", m.PlayChannelTimed, missing);
      Bind(handle, "Mix_Volume", m.Volume, missing);
      Bind(handle, "Mix_ExpireChannel", m.ExpireChannel, missing);
      Bind(handle, "Mix_HaltChannel", m.HaltChannel, missing);
      Bind(handle, "Mix_LoadMUS", m.LoadMUS, missing);
      Bind(handle, "Mix_FreeMusic", m.FreeMusic, missing);
      Bind(handle, "Mix_PlayMusic", m.PlayMusic, missing);
      Bind(handle, "Mix_VolumeMusic", m.VolumeMusic, missing);
      Bind(handle, "Mix_HaltMusic", m.HaltMusic, missing);
      if (!missing.empty()) failure = std::string(kSoname) + " has no " + missing;
    }
  }
  // Empty on success, which clears a caller's old text. One missing function is enough to make the
  // result null.
  error = failure;
  return failure.empty() ? &library : nullptr;
}

}  // namespace mf
