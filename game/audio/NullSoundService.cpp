/*
 * Drops every request and, unless quiet, logs one notice at the first play that had something to
 * sound; both Play overloads share the one flag.
 */
#include "game/audio/NullSoundService.hpp"

#include "engine/platform/Log.hpp"
#include "game/content/SoundProfile.hpp"

namespace mf {

void NullSoundService::TellOnce() {
  if (_quiet || _told) return;
  _told = true;
  Log::Info("no sound service connected; sounds are not played");
}

void NullSoundService::Play(const Component&, const SoundProfile* profile) {
  if (profile && profile->HasAudioClips()) TellOnce();
}

void NullSoundService::Play(const Component&, const AudioClipPtr& clip, const std::shared_ptr<AudioMixerGroup>&, bool) {
  if (clip) TellOnce();
}

}  // namespace mf
