/*
 * Draws a random float from a designer's interval and reads that interval from JSON, refusing
 * reversed bounds.
 */
#include "game/content/FloatRange.hpp"

#include "engine/platform/JsonReader.hpp"
#include "engine/platform/Random.hpp"

namespace mf {

float FloatRange::Random() const {
  // The negated test also catches a NaN bound, which returns _from instead of reaching the
  // generator.
  if (!(_to > _from)) return _from;  // equal bounds (and reversed ones, refused at load)
  return mf::Random::RandomFloat(_from, _to);
}

void ReadJson(const JsonReader& r, FloatRange& out) {
  if (r.IsArray()) {
    if (r.Size() != 2) r.Fail("a range [From, To]");
    out._from = r.At(0).As<float>();
    out._to = r.At(1).As<float>();
  } else {
    out._from = r.Required<float>("From");
    out._to = r.Required<float>("To");
    r.RejectUnknownFields();
  }
  if (out._to < out._from) r.Fail("a range with From <= To");
}

}  // namespace mf
