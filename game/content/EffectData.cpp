/*
 * Reads one particle emitter with its tree of children, and answers questions about the whole tree
 * by recursion. Named children are owned by the database and inline ones by their parent, but both
 * are reached through the same pointer list. The recursion needs that tree to be free of cycles.
 */
#include "game/content/EffectData.hpp"

#include <algorithm>

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

// With StartDelay 0.5, Duration 2 and Lifetime up to 3 this gives 5.5, or 2.5 when looping.
// Children start with the parent, so the longest total wins and nothing is summed.
float EffectData::TotalDuration() const {
  float total = _startDelay + (_loop ? _duration : _duration + _lifetime.To());
  for (auto* child : _children) total = std::max(total, child->TotalDuration());
  return total;
}

bool EffectData::LoopsForever() const {
  if (_loop) return true;
  for (auto* child : _children)
    if (child->LoopsForever()) return true;
  return false;
}

void EffectData::Read(const JsonReader& r, ContentDatabase& db) {
  // The current value is passed as the fallback, so an absent field keeps its member default and
  // still goes through the range checks below.
  _startDelay = r.Float("StartDelay", _startDelay);
  _duration = r.Float("Duration", _duration);
  _loop = r.Bool("Loop", _loop);
  _burst = r.Int("Burst", _burst);
  _rate = r.Float("Rate", _rate);
  _maxParticles = r.Int("MaxParticles", _maxParticles);
  _lifetime = r.Optional<FloatRange>("Lifetime", _lifetime);
  _speed = r.Optional<FloatRange>("Speed", _speed);
  _size = r.Optional<FloatRange>("Size", _size);
  _spread = r.Float("Spread", _spread);
  _gravity = r.Float("Gravity", _gravity);
  _startColor = r.Color("StartColor", _startColor);
  _endSizeScale = r.Float("EndSizeScale", _endSizeScale);
  _fadeOut = r.Bool("FadeOut", _fadeOut);

  if (_startDelay < 0) r.Fail("StartDelay", "a delay of at least 0");
  if (_duration < 0) r.Fail("Duration", "a duration of at least 0");
  if (_burst < 0) r.Fail("Burst", "a particle count of at least 0");
  if (_rate < 0) r.Fail("Rate", "particles per second, at least 0");
  if (_maxParticles < 1 || _maxParticles > 10000) r.Fail("MaxParticles", "a particle cap in 1..10000");
  if (_lifetime.From() <= 0) r.Fail("Lifetime", "a lifetime above 0 seconds");
  if (_spread < 0 || _spread > 180) r.Fail("Spread", "a cone half-angle in 0..180 degrees");
  if (_endSizeScale < 0) r.Fail("EndSizeScale", "a scale of at least 0");

  if (auto children = r.Find("Children")) {
    for (auto& element : children->Elements()) {
      if (element.IsString()) {
        _children.push_back(&db.EffectValue(element));
        continue;
      }
      auto child = std::make_unique<EffectData>();
      // The index counts named children too: in "Boom", an object after one named child becomes
      // "Boom/1". It is set before the nested Read, which builds ids such as "Boom/1/0" from it.
      child->_id = _id + "/" + std::to_string(_children.size());
      child->Read(element, db);
      _children.push_back(child.get());
      _inlineChildren.push_back(std::move(child));
    }
  }
  r.RejectUnknownFields();
}

}  // namespace mf
