/*
 * Routes sound requests through one process-wide pointer, which does not own its service; while it
 * is null, Get falls back to the null service that logs.
 */
#include "game/audio/SoundService.hpp"

#include "game/audio/NullSoundService.hpp"

namespace mf {

namespace {

NullSoundService& Unconnected() {
  static NullSoundService service(false);
  return service;
}

NullSoundService& Silence() {
  static NullSoundService service(true);
  return service;
}

SoundService*& Connected() {
  static SoundService* service = nullptr;
  return service;
}

}  // namespace

SoundService& SoundService::Get() { return Connected() ? *Connected() : Unconnected(); }
void SoundService::Connect(SoundService* service) { Connected() = service; }
bool SoundService::IsConnected() { return Connected() != nullptr; }
// Counts as connected: IsConnected answers true afterwards, unlike with the fallback in Get.
void SoundService::ConnectSilence() { Connected() = &Silence(); }

}  // namespace mf
