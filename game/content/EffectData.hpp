#pragma once
#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "game/content/FloatRange.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;

// A visual effect as data: one particle emitter and the child emitters that start with it.
// Loaded from effects/<Id>.json; children are written in place or name another effect.
// The renderer's particle system plays it: after StartDelay it emits Burst particles at
// once and Rate per second for Duration seconds (again and again when Loop). Each particle
// lives Lifetime seconds, leaves upwards (+Y of the effect object) within Spread degrees at
// Speed, starts at Size (world units) in StartColor, ends at Size x EndSizeScale, fades out
// when FadeOut; Gravity pulls it down (units/s^2).
class EffectData {
public:
  // Effect id for files; "<parent>/<index>" for children written in place.
  const std::string& Id() const { return _id; }
  float StartDelay() const { return _startDelay; }
  float Duration() const { return _duration; }
  bool Loop() const { return _loop; }
  int32_t Burst() const { return _burst; }
  float Rate() const { return _rate; }
  int32_t MaxParticles() const { return _maxParticles; }
  const FloatRange& Lifetime() const { return _lifetime; }
  const FloatRange& Speed() const { return _speed; }
  const FloatRange& Size() const { return _size; }
  float Spread() const { return _spread; }  // cone half-angle in degrees, 180: all around
  float Gravity() const { return _gravity; }
  const glm::vec4& StartColor() const { return _startColor; }
  float EndSizeScale() const { return _endSizeScale; }
  bool FadeOut() const { return _fadeOut; }
  const std::vector<const EffectData*>& Children() const { return _children; }

  // How long the effect runs until its last particle can be gone, children included
  // (one cycle of a looping emitter).
  float TotalDuration() const;
  // True when this emitter or one of its children loops: the effect never ends by itself.
  bool LoopsForever() const;

private:
  friend class ContentDatabase;
  void Read(const JsonReader& r, ContentDatabase& db);

  std::string _id;
  float _startDelay = 0.f;
  float _duration = 1.f;
  bool _loop = false;
  int32_t _burst = 0;
  float _rate = 0.f;
  int32_t _maxParticles = 64;
  FloatRange _lifetime{1.f, 1.f};
  FloatRange _speed{1.f, 1.f};
  FloatRange _size{0.1f, 0.1f};
  float _spread = 180.f;
  float _gravity = 0.f;
  glm::vec4 _startColor{1.f};
  float _endSizeScale = 1.f;
  bool _fadeOut = true;
  std::vector<const EffectData*> _children;
  std::vector<std::unique_ptr<EffectData>> _inlineChildren;  // owns the children written in place
};

}  // namespace mf
