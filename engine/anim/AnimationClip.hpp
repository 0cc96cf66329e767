#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/tween/AnimationCurve.hpp"

namespace mf {

class GameObject;

enum class TrackProperty { LocalPosition, LocalRotation, LocalScale, Opacity };

// One animated property of one object of the clip's hierarchy. Rotation is in euler
// degrees, blended per angle (so a key of 360 spins once). Opacity uses only X and drives
// every IOpacityTarget on the object; a path naming no object does nothing.
struct ClipTrack {
  std::string Path;  // "" = the playing object itself, "Face/Number" = a descendant
  TrackProperty Property = TrackProperty::LocalPosition;
  AnimationCurve X, Y, Z;
};

// At `Time`, the method named `Method` is called (see IClipEventReceiver).
struct ClipEvent {
  float Time = 0;
  std::string Method;
};

// A named piece of keyframed animation with timed events. Data only: ClipPlayer and
// Animator play it. Clips are shared between the objects that play them.
//
// JSON:
//   {
//     "name": "CoinEvolution",            required
//     "length": 0.6,                       optional; default: the last key or event time
//     "loop": false,                       optional
//     "tracks": [
//       {"path": "", "property": "localScale",          localPosition | localRotation |
//        "interpolation": "smooth",                     localScale | opacity;
//        "keys": [[0, [1, 1, 1]], [0.3, [1.2, 0.8, 1.2]], [0.6, [1, 1, 1]]]},
//       {"path": "Face/Number", "property": "opacity", "keys": [[0, 1], [0.6, 0]]}
//     ],
//     "events": [{"time": 0.3, "method": "OnMiddleFlip"}]
//   }
// A key is [time, value] with a number for opacity and [x, y, z] otherwise. Interpolation
// "linear" (default) draws straight lines between keys, "smooth" eases through them with
// flat ends. Key and event times must lie within [0, length] and keys must not go back in
// time. Errors throw JsonReadError naming the JSON pointer.
class AnimationClip {
public:
  AnimationClip() = default;
  AnimationClip(std::string name, float length, bool loop = false);

  static AnimationClip FromJson(const nlohmann::json& json, const std::string& pointer = "");
  // A JSON array of clips, or an object {"clips": [...]}.
  static std::vector<std::shared_ptr<const AnimationClip>> ListFromJson(const nlohmann::json& json,
                                                                       const std::string& pointer = "");

  const std::string& Name() const { return _name; }
  float Length() const { return _length; }
  bool Loop() const { return _loop; }
  const std::vector<ClipTrack>& Tracks() const { return _tracks; }
  // Sorted by time.
  const std::vector<ClipEvent>& Events() const { return _events; }

  void SetLength(float seconds);
  void SetLoop(bool loop) { _loop = loop; }
  void AddTrack(ClipTrack track);
  // Convenience for code-built clips: one curve per axis through (time, value) keys,
  // straight lines between them.
  void AddTrack(const std::string& path, TrackProperty property,
                const std::vector<std::pair<float, glm::vec3>>& keys);
  void AddOpacityTrack(const std::string& path, const std::vector<std::pair<float, float>>& keys);
  void AddEvent(float time, std::string method);

private:
  std::string _name;
  float _length = 0;
  bool _loop = false;
  std::vector<ClipTrack> _tracks;
  std::vector<ClipEvent> _events;
};

}  // namespace mf
