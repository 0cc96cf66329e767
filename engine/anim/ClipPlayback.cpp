/*
 * Moves the playhead of one clip and writes the resulting pose onto an object hierarchy. Start
 * looks up the object of each track once and stores the results in track order, because Sample
 * pairs them with the tracks by index. Advance collects the events between the old and the new
 * time and then calls Sample, so the caller gets the events after the pose is written. _fresh
 * links the two: it grants one step after Start even when the start time is already the clip's
 * end.
 */
#include "engine/anim/ClipPlayback.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/IOpacityTarget.hpp"
#include "engine/core/GameObject.hpp"

namespace mf {

namespace {
// A looping clip much shorter than a frame passes its events at most this many times a step.
constexpr long MaxLoopsPerStep = 1000;

// Walks down one child name at a time and skips empty parts, so "" gives the root and "A//B" the
// same object as "A/B". A missing child ends the walk with null.
GameObject* Resolve(GameObject& root, const std::string& path) {
  GameObject* go = &root;
  size_t begin = 0;
  while (go && begin <= path.size()) {
    size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    if (end > begin) go = go->FindChild(path.substr(begin, end - begin));
    begin = end + 1;
  }
  return go;
}

bool After(float t, float from, bool includeFrom) { return includeFrom ? t >= from : t > from; }
}  // namespace

void ClipPlayback::Start(std::shared_ptr<const AnimationClip> clip, GameObject& root, float time) {
  _clip = std::move(clip);
  _bindings.clear();
  _time = std::isfinite(time) ? std::max(time, 0.f) : 0.f;
  _fresh = true;
  if (!_clip) return;
  if (!_clip->Loop()) _time = std::min(_time, _clip->Length());
  _bindings.reserve(_clip->Tracks().size());
  for (auto& track : _clip->Tracks()) _bindings.emplace_back(Resolve(root, track.Path));
}

bool ClipPlayback::Running() const {
  if (!_clip) return false;
  return _fresh || (_clip->Loop() && _clip->Length() > 0) || _time < _clip->Length();
}

float ClipPlayback::NormalizedTime() const {
  if (!_clip) return 0;
  if (_clip->Length() > 0) return _time / _clip->Length();
  return _fresh ? 0.f : 1.f;
}

void ClipPlayback::Advance(float delta, std::vector<const ClipEvent*>& events) {
  if (!_clip) return;
  float length = _clip->Length();
  bool loop = _clip->Loop() && length > 0;
  if (!Running()) return;  // a finished clip holds its last pose

  float from = _time;
  // A negative, NaN or infinite delta counts as 0, so the playhead cannot run backwards.
  float to = from + (delta > 0 && std::isfinite(delta) ? delta : 0.f);
  if (!loop) to = std::min(to, length);
  bool includeFrom = _fresh;
  _fresh = false;

  const auto& clipEvents = _clip->Events();
  if (!clipEvents.empty()) {
    if (!loop) {
      for (auto& e : clipEvents)
        if (After(e.Time, from, includeFrom) && e.Time <= to) events.push_back(&e);
    } else {
      // _time is not wrapped, so the events of each cycle are shifted by cycle * length. With
      // length 2, an event at 0.5 and a step from 1.8 to 4.6, cycles 0 to 2 give 0.5, 2.5 and 4.5,
      // and the last two are passed.
      long first = static_cast<long>(std::floor(from / length));
      long last = std::min(static_cast<long>(std::floor(to / length)), first + MaxLoopsPerStep);
      for (long cycle = first; cycle <= last; ++cycle) {
        float base = static_cast<float>(cycle) * length;
        for (auto& e : clipEvents) {
          float t = base + e.Time;
          if (After(t, from, includeFrom) && t <= to) events.push_back(&e);
        }
      }
    }
  }

  _time = to;
  // A looping clip that lands exactly on a multiple of its length shows the pose at 0, not the end
  // pose.
  Sample(loop ? std::fmod(to, length) : to);
}

void ClipPlayback::Sample(float clipTime) const {
  const auto& tracks = _clip->Tracks();
  for (size_t i = 0; i < tracks.size(); ++i) {
    GameObject* go = _bindings[i].Get();
    if (!go) continue;
    const ClipTrack& track = tracks[i];
    // An axis without keys keeps the value it has.
    auto blend = [&](glm::vec3 v) {
      if (!track.X.Empty()) v.x = track.X.Evaluate(clipTime);
      if (!track.Y.Empty()) v.y = track.Y.Evaluate(clipTime);
      if (!track.Z.Empty()) v.z = track.Z.Evaluate(clipTime);
      return v;
    };
    Transform& t = go->GetTransform();
    switch (track.Property) {
      case TrackProperty::LocalPosition: t.SetLocalPosition(blend(t.LocalPosition())); break;
      case TrackProperty::LocalScale: t.SetLocalScale(blend(t.LocalScale())); break;
      case TrackProperty::LocalRotation: {
        bool full = !track.X.Empty() && !track.Y.Empty() && !track.Z.Empty();
        // With all three axes keyed every component is overwritten, so the current angles need not
        // be read.
        t.SetLocalEulerAngles(blend(full ? glm::vec3(0) : t.LocalEulerAngles()));
        break;
      }
      case TrackProperty::Opacity: {
        if (track.X.Empty()) break;
        float opacity = std::clamp(track.X.Evaluate(clipTime), 0.f, 1.f);
        for (auto* target : go->GetComponents<IOpacityTarget>()) target->SetOpacity(opacity);
        break;
      }
    }
  }
}

}  // namespace mf
