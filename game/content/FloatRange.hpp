#pragma once

namespace mf {

class JsonReader;

// A designer's float interval, content form [From, To] or {"From": a, "To": b}.
class FloatRange {
public:
  FloatRange() = default;
  FloatRange(float from, float to) : _from(from), _to(to) {}

  float From() const { return _from; }
  float To() const { return _to; }
  // Uniform in [From, To], both bounds reachable; From when the bounds are equal.
  float Random() const;

private:
  friend void ReadJson(const JsonReader& r, FloatRange& out);
  float _from = 0.f;
  float _to = 0.f;
};

void ReadJson(const JsonReader& r, FloatRange& out);

}  // namespace mf
