/*
 * Keeps a list of clips with distinct names and drives a single ClipPlayback with the chosen one.
 * Play gives the playback a shared pointer; Advance steps it and passes the gathered events to
 * Dispatch together with _generation, which Play and Stop both raise. Without a running clip
 * Advance does nothing.
 */
#include "engine/anim/ClipPlayer.hpp"

#include <algorithm>

namespace mf {

void ClipPlayer::AddClip(std::shared_ptr<const AnimationClip> clip) {
  // Refusing null here lets the lookups call Name() on each entry unchecked.
  if (!clip) return;
  for (auto& c : _clips)
    if (c->Name() == clip->Name()) {
      // The playback holds its own pointer, so a clip replaced while it plays runs on until the
      // next Play.
      c = std::move(clip);
      return;
    }
  _clips.push_back(std::move(clip));
}

void ClipPlayer::AddClip(AnimationClip clip) { AddClip(std::make_shared<const AnimationClip>(std::move(clip))); }

void ClipPlayer::AddClips(const std::vector<std::shared_ptr<const AnimationClip>>& clips) {
  for (auto& c : clips) AddClip(c);
}

const AnimationClip* ClipPlayer::FindClip(std::string_view name) const {
  for (auto& c : _clips)
    if (c->Name() == name) return c.get();
  return nullptr;
}

float ClipPlayer::ClipLength(std::string_view name) const {
  const AnimationClip* clip = FindClip(name);
  return clip ? clip->Length() : 0.f;
}

bool ClipPlayer::Play(std::string_view name) {
  auto it = std::find_if(_clips.begin(), _clips.end(), [&](auto& c) { return c->Name() == name; });
  if (it == _clips.end()) return false;
  ++_generation;
  SetAmbient(false);
  _playback.Start(*it, Owner());
  Wake();
  return true;
}

bool ClipPlayer::Moving() const { return _playback.Running(); }

void ClipPlayer::Stop() {
  ++_generation;
  _playback.Stop();
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
  // Running is false without a clip, so Clip() is not null on the right side.
  return _playback.Running() && _playback.Clip()->Name() == name;
}

const std::string& ClipPlayer::CurrentClip() const {
  static const std::string none;
  return _playback.HasClip() ? _playback.Clip()->Name() : none;
}

void ClipPlayer::Advance(float delta) {
  if (!_playback.Running()) return;
  auto clip = _playback.Clip();  // keeps the events alive if a handler plays another clip
  std::vector<const ClipEvent*> events;
  _playback.Advance(delta, events);
  if (!events.empty()) Dispatch(events, _generation);
}

}  // namespace mf
