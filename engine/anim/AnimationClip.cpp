/*
 * Builds animation clips from JSON or from keys given in code. FromJson hands each nested value to
 * a small reader together with its JSON pointer, so an error names the exact spot. A track's keys
 * are split into one list of times and one list of values per axis, and CurveThrough turns each
 * pair of lists into a curve. Keys given in code pass through CurveThrough too, but unchecked, and
 * adding them leaves the clip's length alone, so the caller sets it. Events from both sources go
 * through AddEvent, which keeps them sorted.
 */
#include "engine/anim/AnimationClip.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/tween/JsonReadError.hpp"

namespace mf {

namespace {

// The sizes must match before std::equal runs, since it reads as many characters from `b` as `a`
// has. The casts are needed because tolower is undefined for negative char values.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

float Number(const nlohmann::json& j, const std::string& pointer) {
  if (!j.is_number()) throw JsonReadError(pointer, "expected a number");
  double v = j.get<double>();
  // Checked as a double, before narrowing: 1e30 lies well inside float's range (about 3.4e38), so
  // the cast cannot overflow.
  if (!std::isfinite(v) || std::fabs(v) > 1e30) throw JsonReadError(pointer, "expected a finite number");
  return static_cast<float>(v);
}

float Time(const nlohmann::json& j, const std::string& pointer) {
  float t = Number(j, pointer);
  if (t < 0) throw JsonReadError(pointer, "expected a time of 0 or more seconds");
  return t;
}

std::string String(const nlohmann::json& j, const std::string& pointer) {
  if (!j.is_string()) throw JsonReadError(pointer, "expected a string");
  return j.get<std::string>();
}

// Null means the key is absent. A key holding JSON null still gives a pointer, so it fails the
// caller's type check instead of counting as left out.
const nlohmann::json* Field(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

// Tangents that make the Hermite segments straight lines, or smooth with flat ends.
AnimationCurve CurveThrough(const std::vector<float>& times, const std::vector<float>& values, bool smooth) {
  size_t n = times.size();
  auto slope = [&](size_t a, size_t b) {
    float dt = times[b] - times[a];
    // Neighbouring keys may share a time; a slope of 0 then avoids dividing by zero.
    return dt > 0 ? (values[b] - values[a]) / dt : 0.f;
  };
  std::vector<Keyframe> keys(n);
  for (size_t i = 0; i < n; ++i) {
    keys[i].Time = times[i];
    keys[i].Value = values[i];
    // A lone key has no neighbour: slope(0, 1) would read past the end and n - 2 would wrap
    // around. Its tangents keep the Keyframe defaults.
    if (n < 2) continue;
    if (smooth) {
      // An inner key takes the slope between its two neighbours, skipping its own value. Values 0,
      // 1, 4 at times 0, 1, 2 give the middle key (4 - 0) / 2 = 2 and the end keys 0.
      float tangent = (i == 0 || i + 1 == n) ? 0.f : slope(i - 1, i + 1);
      keys[i].InTangent = keys[i].OutTangent = tangent;
    } else {
      // Each side takes the slope of its own segment, so a key can be a corner: with values 0, 1,
      // 4 at times 0, 1, 2 the middle key gets 1 in and 3 out. The outer sides of the end keys
      // copy the nearest segment.
      keys[i].InTangent = i > 0 ? slope(i - 1, i) : slope(0, 1);
      keys[i].OutTangent = i + 1 < n ? slope(i, i + 1) : slope(n - 2, n - 1);
    }
  }
  return AnimationCurve(std::move(keys));
}

ClipTrack TrackFromJson(const nlohmann::json& j, const std::string& pointer) {
  if (!j.is_object()) throw JsonReadError(pointer, "expected a track {\"path\", \"property\", \"keys\"}");
  ClipTrack track;
  if (auto* path = Field(j, "path")) track.Path = String(*path, pointer + "/path");

  auto* property = Field(j, "property");
  if (!property) throw JsonReadError(pointer, "expected \"property\": localPosition, localRotation, localScale or opacity");
  std::string name = String(*property, pointer + "/property");
  if (SameIgnoringCase(name, "localPosition")) track.Property = TrackProperty::LocalPosition;
  else if (SameIgnoringCase(name, "localRotation")) track.Property = TrackProperty::LocalRotation;
  else if (SameIgnoringCase(name, "localScale")) track.Property = TrackProperty::LocalScale;
  else if (SameIgnoringCase(name, "opacity")) track.Property = TrackProperty::Opacity;
  else
    throw JsonReadError(pointer + "/property",
                        "unknown property \"" + name + "\" (expected localPosition, localRotation, localScale or opacity)");

  bool smooth = false;
  if (auto* interpolation = Field(j, "interpolation")) {
    std::string mode = String(*interpolation, pointer + "/interpolation");
    if (SameIgnoringCase(mode, "smooth")) smooth = true;
    else if (!SameIgnoringCase(mode, "linear"))
      throw JsonReadError(pointer + "/interpolation", "expected \"linear\" or \"smooth\"");
  }

  auto* keys = Field(j, "keys");
  if (!keys || !keys->is_array() || keys->empty())
    throw JsonReadError(pointer + "/keys", "expected a non-empty array of keys [time, value]");
  bool scalar = track.Property == TrackProperty::Opacity;
  std::vector<float> times;
  std::vector<float> axis[3];
  for (size_t i = 0; i < keys->size(); ++i) {
    std::string keyPointer = pointer + "/keys/" + std::to_string(i);
    const auto& key = (*keys)[i];
    if (!key.is_array() || key.size() != 2)
      throw JsonReadError(keyPointer, scalar ? "expected a key [time, value]" : "expected a key [time, [x, y, z]]");
    float t = Time(key[0], keyPointer + "/0");
    // Equal times pass, so 0.3 followed by 0.3 is accepted while 0.3 followed by 0.2 throws.
    if (!times.empty() && t < times.back()) throw JsonReadError(keyPointer + "/0", "expected key times that do not decrease");
    times.push_back(t);
    if (scalar) {
      axis[0].push_back(Number(key[1], keyPointer + "/1"));
      continue;
    }
    if (!key[1].is_array() || key[1].size() != 3) throw JsonReadError(keyPointer + "/1", "expected a vector [x, y, z]");
    for (int a = 0; a < 3; ++a)
      axis[a].push_back(Number(key[1][static_cast<size_t>(a)], keyPointer + "/1/" + std::to_string(a)));
  }
  track.X = CurveThrough(times, axis[0], smooth);
  // For opacity, axis[1] and axis[2] are empty while `times` is not. CurveThrough indexes both
  // lists by the same count, so it must not be called for them; Y and Z stay default curves.
  if (!scalar) {
    track.Y = CurveThrough(times, axis[1], smooth);
    track.Z = CurveThrough(times, axis[2], smooth);
  }
  return track;
}

float LastTime(const ClipTrack& track) {
  return std::max({track.X.LastTime(), track.Y.LastTime(), track.Z.LastTime()});
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop) : _name(std::move(name)), _loop(loop) {
  SetLength(length);
}

// NaN fails the first test and infinity the second, so both become 0, as do negative lengths. The
// tracks and events are not consulted: a length shorter than the last key is accepted here, unlike
// in FromJson.
void AnimationClip::SetLength(float seconds) { _length = seconds > 0 && std::isfinite(seconds) ? seconds : 0.f; }

void AnimationClip::AddTrack(ClipTrack track) { _tracks.push_back(std::move(track)); }

// Keys should come in time order, as nothing here sorts or checks them and the slopes are taken
// between neighbours as given.
void AnimationClip::AddTrack(const std::string& path, TrackProperty property,
                             const std::vector<std::pair<float, glm::vec3>>& keys) {
  std::vector<float> times;
  std::vector<float> axis[3];
  for (auto& [t, v] : keys) {
    times.push_back(t);
    for (int a = 0; a < 3; ++a) axis[a].push_back(v[a]);
  }
  ClipTrack track{path, property, CurveThrough(times, axis[0], false), CurveThrough(times, axis[1], false),
                  CurveThrough(times, axis[2], false)};
  _tracks.push_back(std::move(track));
}

void AnimationClip::AddOpacityTrack(const std::string& path, const std::vector<std::pair<float, float>>& keys) {
  std::vector<float> times, values;
  for (auto& [t, v] : keys) {
    times.push_back(t);
    values.push_back(v);
  }
  _tracks.push_back(ClipTrack{path, TrackProperty::Opacity, CurveThrough(times, values, false), {}, {}});
}

void AnimationClip::AddEvent(float time, std::string method) {
  ClipEvent e{std::isfinite(time) ? std::max(time, 0.f) : 0.f, std::move(method)};
  // upper_bound finds the place after events of equal time, so events sharing a time keep the
  // order they were added in. With events at 0.1, 0.3 and 0.5, another at 0.3 lands just before
  // 0.5.
  auto at = std::upper_bound(_events.begin(), _events.end(), e.Time,
                             [](float t, const ClipEvent& x) { return t < x.Time; });
  _events.insert(at, std::move(e));
}

AnimationClip AnimationClip::FromJson(const nlohmann::json& json, const std::string& pointer) {
  if (!json.is_object()) throw JsonReadError(pointer, "expected a clip {\"name\", \"tracks\", \"events\"}");
  AnimationClip clip;
  auto* name = Field(json, "name");
  if (!name) throw JsonReadError(pointer, "expected \"name\": the clip's name");
  clip._name = String(*name, pointer + "/name");
  if (clip._name.empty()) throw JsonReadError(pointer + "/name", "expected a non-empty clip name");
  if (auto* loop = Field(json, "loop")) {
    if (!loop->is_boolean()) throw JsonReadError(pointer + "/loop", "expected true or false");
    clip._loop = loop->get<bool>();
  }

  // Collects the latest key or event time, which becomes the default length and the lower limit
  // for an explicit one.
  float end = 0;
  if (auto* tracks = Field(json, "tracks")) {
    if (!tracks->is_array()) throw JsonReadError(pointer + "/tracks", "expected an array of tracks");
    for (size_t i = 0; i < tracks->size(); ++i) {
      clip._tracks.push_back(TrackFromJson((*tracks)[i], pointer + "/tracks/" + std::to_string(i)));
      end = std::max(end, LastTime(clip._tracks.back()));
    }
  }
  if (auto* events = Field(json, "events")) {
    if (!events->is_array()) throw JsonReadError(pointer + "/events", "expected an array of events");
    for (size_t i = 0; i < events->size(); ++i) {
      std::string eventPointer = pointer + "/events/" + std::to_string(i);
      const auto& e = (*events)[i];
      // Both names must be known to exist before e["time"] and e["method"] are read, because
      // operator[] on a const json object does not handle a missing key.
      if (!e.is_object() || !e.contains("time") || !e.contains("method"))
        throw JsonReadError(eventPointer, "expected an event {\"time\": seconds, \"method\": name}");
      float t = Time(e["time"], eventPointer + "/time");
      std::string method = String(e["method"], eventPointer + "/method");
      if (method.empty()) throw JsonReadError(eventPointer + "/method", "expected a non-empty method name");
      clip.AddEvent(t, std::move(method));
      end = std::max(end, t);
    }
  }

  clip._length = end;
  if (auto* length = Field(json, "length")) {
    clip._length = Time(*length, pointer + "/length");
    // Both values were narrowed to float by Number, so a length of 0.6 matches a last key at 0.6.
    // A longer length is fine; 0.5 with that key throws.
    if (end > clip._length)
      throw JsonReadError(pointer + "/length", "expected a length covering every key and event (the last is at " +
                                                   std::to_string(end) + " s)");
  }
  return clip;
}

std::vector<std::shared_ptr<const AnimationClip>> AnimationClip::ListFromJson(const nlohmann::json& json,
                                                                             const std::string& pointer) {
  const nlohmann::json* list = &json;
  std::string listPointer = pointer;
  if (json.is_object()) {
    list = Field(json, "clips");
    listPointer = pointer + "/clips";
    if (!list) throw JsonReadError(pointer, "expected {\"clips\": [...]}");
  }
  if (!list->is_array()) throw JsonReadError(listPointer, "expected an array of clips");
  std::vector<std::shared_ptr<const AnimationClip>> clips;
  for (size_t i = 0; i < list->size(); ++i) {
    std::string clipPointer = listPointer + "/" + std::to_string(i);
    auto clip = std::make_shared<const AnimationClip>(FromJson((*list)[i], clipPointer));
    // Names must be unique because lookups go by name, and AnimatorController::AddClip would let
    // the later clip replace the earlier one.
    for (auto& other : clips)
      if (other->Name() == clip->Name())
        throw JsonReadError(clipPointer + "/name", "expected a name no other clip has (\"" + clip->Name() + "\" again)");
    clips.push_back(std::move(clip));
  }
  return clips;
}

}  // namespace mf
