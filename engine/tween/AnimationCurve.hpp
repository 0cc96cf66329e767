#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace mf {

// One key of a curve. Tangents are slopes (value per second of curve time).
struct Keyframe {
  float Time = 0;
  float Value = 0;
  float InTangent = 0;
  float OutTangent = 0;
};

// A designer-drawn curve: cubic Hermite between keys, clamped outside the keys' range
// (the first key's value before it, the last key's value after it). A curve without keys
// evaluates to 0.
//
// JSON (either form; tangents may be left out and are then 0):
//   {"keys": [[time, value, inTangent, outTangent], [time, value], ...]}
//   [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, ...]
// Key times must not decrease. Bad input throws JsonReadError naming the JSON pointer of
// the offending value, e.g. "/Ice/IceBounceBeforeDeathCurve/keys/2/0: expected a number".
class AnimationCurve {
public:
  AnimationCurve() = default;
  // Keys are sorted by time (stable, so equal times keep their order: a jump).
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Straight line between two points (tangents follow the slope).
  static AnimationCurve Linear(float time0, float value0, float time1, float value1);
  // Flat tangents at both ends: smooth start and stop.
  static AnimationCurve EaseInOut(float time0, float value0, float time1, float value1);
  static AnimationCurve Constant(float time0, float time1, float value);

  // `pointer` is where `json` sits in its file, so that errors name the full path.
  static AnimationCurve FromJson(const nlohmann::json& json, const std::string& pointer = "");

  float Evaluate(float time) const;
  void AddKey(const Keyframe& key);

  const std::vector<Keyframe>& Keys() const { return _keys; }
  bool Empty() const { return _keys.empty(); }
  float FirstTime() const { return _keys.empty() ? 0.f : _keys.front().Time; }
  float LastTime() const { return _keys.empty() ? 0.f : _keys.back().Time; }
  // Time between the first and the last key.
  float Length() const { return LastTime() - FirstTime(); }

private:
  std::vector<Keyframe> _keys;
  // Every value and tangent is zero (an axis a clip leaves at rest): the curve reads 0
  // everywhere, and clips ask such curves for most of their axes every frame.
  bool _flatZero = false;
  void NoteFlatness();
};

}  // namespace mf
