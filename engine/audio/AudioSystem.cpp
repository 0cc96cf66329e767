/*
 * Hands out voice ids and keeps the table of voices in play, while the backend makes the sound.
 * Sources start and adjust voices by id, and a change to an id no longer in the table does
 * nothing. The main-loop hooks pick a backend at startup, step everything at the end of each frame
 * and return to the null backend at shutdown.
 */
#include "engine/audio/AudioSystem.hpp"

#include <algorithm>

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/audio/SdlAudioBackend.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/MainLoop.hpp"

namespace mf {

AudioSystem& AudioSystem::Get() {
  // Never destroyed: mixers and sources held in other statics may unregister after exit.
  static AudioSystem* system = new AudioSystem();
  return *system;
}

AudioSystem::AudioSystem() : _backend(std::make_unique<NullAudioBackend>()) {}

void AudioSystem::Install() {
  MainLoop::AddHook(FrameStage::Startup, [](const FrameInfo& info) {
    if (info.Headless)
      Get().UseNullBackend();
    else
      Get().OpenDevice();
  });
  MainLoop::AddHook(FrameStage::EndFrame, [](const FrameInfo& info) { Get().Step(info.RealDeltaTime); });
  MainLoop::AddHook(FrameStage::Shutdown, [](const FrameInfo&) { Get().Close(); });
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  _backend->StopAll();
  _backend->StopMusic();
  // Sources may still hold ids from before; with the table empty these read as not playing and are
  // dropped at the next refresh. _nextVoice is left running rather than restarted, which keeps new
  // ids apart from them.
  _voices.clear();
  _backend.reset();  // an open device must close before another opens
  _backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  _hasDevice = false;
}

void AudioSystem::UseNullBackend() { SetBackend(std::make_unique<NullAudioBackend>()); }

bool AudioSystem::OpenDevice() {
  UseNullBackend();
  std::string error;
  auto device = SdlAudioBackend::Open(error);
  if (!device) {
    Log::Warning("audio: {}; the game runs without sound", error);
    return false;
  }
  SetBackend(std::move(device));
  // Must follow SetBackend, which clears the flag.
  _hasDevice = true;
  return true;
}

void AudioSystem::Unregister(AudioMixer* mixer) { std::erase(_mixers, mixer); }
void AudioSystem::Unregister(AudioSource* source) { std::erase(_sources, source); }

VoiceId AudioSystem::StartVoice(const AudioClipPtr& clip, bool loop, float gain) {
  if (!clip || clip->IsSilent()) return 0;
  VoiceId id = _nextVoice++;
  // 0 means no voice, so the counter skips it when it wraps.
  if (_nextVoice == 0) _nextVoice = 1;
  if (!_backend->Start(id, clip, loop, gain)) return 0;
  _voices[id] = Voice{clip, gain};
  return id;
}

void AudioSystem::SetVoiceGain(VoiceId voice, float gain) {
  auto it = _voices.find(voice);
  // An unchanged gain stops here, so the refresh in each frame does not reach the backend for it.
  if (it == _voices.end() || it->second.Gain == gain) return;
  it->second.Gain = gain;
  _backend->SetGain(voice, gain);
}

void AudioSystem::SetVoiceLoop(VoiceId voice, bool loop) {
  if (_voices.count(voice)) _backend->SetLoop(voice, loop);
}

void AudioSystem::StopVoice(VoiceId voice) {
  if (_voices.erase(voice)) _backend->Stop(voice);
}

void AudioSystem::Step(double realDelta) {
  // Mixers move first so that the gains set below use this frame's volumes. Finished voices leave
  // the table before the refresh, so sources see them as ended.
  for (AudioMixer* mixer : _mixers) mixer->Step(realDelta);
  _finished.clear();
  _backend->Step(realDelta, _finished);
  for (VoiceId v : _finished) _voices.erase(v);
  for (AudioSource* source : _sources) source->RefreshVoices();
}

}  // namespace mf
