/*
 * Draws a random integer from a designer's interval and reads that interval from JSON.
 */
#include "game/content/IntRange.hpp"

#include "engine/platform/JsonReader.hpp"
#include "engine/platform/Random.hpp"

namespace mf {

int32_t IntRange::Random() const {
  if (_to <= _from) return _from;
  // With From 1 and To 3 this gives 1 or 2; To itself comes out only when the bounds are equal.
  return mf::Random::RandomInt(_from, _to);
}

void ReadJson(const JsonReader& r, IntRange& out) {
  if (r.IsArray()) {
    if (r.Size() != 2) r.Fail("a range [From, To]");
    out._from = r.At(0).As<int32_t>();
    out._to = r.At(1).As<int32_t>();
  } else {
    out._from = r.Required<int32_t>("From");
    out._to = r.Required<int32_t>("To");
    r.RejectUnknownFields();
  }
  if (out._to < out._from) r.Fail("a range with From <= To");
}

}  // namespace mf
