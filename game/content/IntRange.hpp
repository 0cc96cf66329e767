#pragma once
#include <cstdint>

namespace mf {

class JsonReader;

// A designer's integer interval, content form [From, To] or {"From": a, "To": b}.
class IntRange {
public:
  IntRange() = default;
  IntRange(int32_t from, int32_t to) : _from(from), _to(to) {}

  int32_t From() const { return _from; }
  int32_t To() const { return _to; }
  // Uniform in [From, To), the upper bound excluded; From when To <= From.
  int32_t Random() const;

private:
  friend void ReadJson(const JsonReader& r, IntRange& out);
  int32_t _from = 0;
  int32_t _to = 0;
};

void ReadJson(const JsonReader& r, IntRange& out);

}  // namespace mf
