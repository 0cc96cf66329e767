/*
 * Evaluates keyframe curves by cubic Hermite interpolation and builds them from code or JSON. Keys
 * enter through the sorting constructor or AddKey, so they stay ordered by time, which the binary
 * search in Evaluate depends on. Both also refresh _flatZero, the shortcut that lets Evaluate
 * answer 0 without a search.
 */
#include "engine/tween/AnimationCurve.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/tween/JsonReadError.hpp"

namespace mf {

namespace {
bool ByTime(const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; }

float Number(const nlohmann::json& j, const std::string& pointer) {
  if (!j.is_number()) throw JsonReadError(pointer, "expected a number");
  double v = j.get<double>();
  // The bound keeps the cast in range: 1e39 is finite as a double but too large for a float.
  if (!std::isfinite(v) || std::fabs(v) > 1e30) throw JsonReadError(pointer, "expected a finite number");
  return static_cast<float>(v);
}

Keyframe KeyFromJson(const nlohmann::json& j, const std::string& pointer) {
  Keyframe k;
  if (j.is_array()) {
    // Three numbers are refused, as one tangent alone would be ambiguous in an array; the object
    // form names its tangents and may give just one.
    if (j.size() != 2 && j.size() != 4)
      throw JsonReadError(pointer, "expected a key [time, value] or [time, value, inTangent, outTangent]");
    k.Time = Number(j[0], pointer + "/0");
    k.Value = Number(j[1], pointer + "/1");
    if (j.size() == 4) {
      k.InTangent = Number(j[2], pointer + "/2");
      k.OutTangent = Number(j[3], pointer + "/3");
    }
    return k;
  }
  if (j.is_object()) {
    if (!j.contains("time")) throw JsonReadError(pointer, "expected a key with \"time\" and \"value\"");
    if (!j.contains("value")) throw JsonReadError(pointer, "expected a key with \"time\" and \"value\"");
    k.Time = Number(j["time"], pointer + "/time");
    k.Value = Number(j["value"], pointer + "/value");
    if (j.contains("inTangent")) k.InTangent = Number(j["inTangent"], pointer + "/inTangent");
    if (j.contains("outTangent")) k.OutTangent = Number(j["outTangent"], pointer + "/outTangent");
    return k;
  }
  throw JsonReadError(pointer, "expected a key: [time, value, inTangent, outTangent] or {\"time\", \"value\", ...}");
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
  std::stable_sort(_keys.begin(), _keys.end(), ByTime);
  NoteFlatness();
}

// Must run after each change of the keys. Tangents count too: between two keys of value 0, a
// nonzero slope still bends the curve away from 0.
void AnimationCurve::NoteFlatness() {
  _flatZero = !_keys.empty() && std::all_of(_keys.begin(), _keys.end(), [](const Keyframe& k) {
    return k.Value == 0.f && k.InTangent == 0.f && k.OutTangent == 0.f;
  });
}

AnimationCurve AnimationCurve::Linear(float time0, float value0, float time1, float value1) {
  // From (0, 1) to (2, 5) the slope is 2. Equal times would divide by zero; they get slope 0 and
  // form a jump.
  float slope = time1 != time0 ? (value1 - value0) / (time1 - time0) : 0.f;
  return AnimationCurve({{time0, value0, slope, slope}, {time1, value1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float time0, float value0, float time1, float value1) {
  return AnimationCurve({{time0, value0, 0, 0}, {time1, value1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float time0, float time1, float value) {
  return AnimationCurve({{time0, value, 0, 0}, {time1, value, 0, 0}});
}

void AnimationCurve::AddKey(const Keyframe& key) {
  // upper_bound places the key after those of equal time, so the key added last gives the value
  // after the jump.
  _keys.insert(std::upper_bound(_keys.begin(), _keys.end(), key, ByTime), key);
  NoteFlatness();
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty() || _flatZero) return 0;
  if (!(time > _keys.front().Time)) return _keys.front().Value;  // also NaN
  if (time >= _keys.back().Time) return _keys.back().Value;
  // First key after `time`; the segment is [next - 1, next].
  auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.Time; });
  // The two range checks above leave `time` strictly inside, so `next` is neither the first key
  // nor the end. At an inner jump both keys of equal time are passed, and the later one applies.
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  float dt = b.Time - a.Time;
  if (dt <= 0) return b.Value;
  float s = (time - a.Time) / dt;
  float s2 = s * s, s3 = s2 * s;
  // Hermite weights for s from 0 to 1. Tangents are slopes over time, hence the factor dt. With
  // flat keys (0, 0) and (2, 10), time 0.5 gives s = 0.25, h01 = 0.15625 and the value 1.5625.
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * a.Value + h10 * dt * a.OutTangent + h01 * b.Value + h11 * dt * b.InTangent;
}

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& json, const std::string& pointer) {
  const nlohmann::json* list = &json;
  std::string listPointer = pointer;
  if (json.is_object()) {
    auto it = json.find("keys");
    if (it == json.end()) throw JsonReadError(pointer, "expected a curve {\"keys\": [[time, value, in, out], ...]}");
    list = &*it;
    listPointer = pointer + "/keys";
  }
  if (!list->is_array()) throw JsonReadError(listPointer, "expected an array of curve keys");
  std::vector<Keyframe> keys;
  keys.reserve(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    std::string keyPointer = listPointer + "/" + std::to_string(i);
    Keyframe k = KeyFromJson((*list)[i], keyPointer);
    // Checked here because the constructor would silently sort misplaced keys. Equal times pass,
    // and an empty list gives a curve that reads 0.
    if (!keys.empty() && k.Time < keys.back().Time)
      throw JsonReadError(keyPointer, "expected key times that do not decrease");
    keys.push_back(k);
  }
  return AnimationCurve(std::move(keys));
}

}  // namespace mf
