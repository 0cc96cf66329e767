/*
 * Holds the four numbers of a bounce by value, so that other configurations can embed it and load
 * it from a nested object.
 */
#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

namespace mf {

class ContentDatabase;
class JsonReader;

// A punch-scale bounce: punch vector, duration, vibrato, elasticity.
class BounceConfiguration {
public:
  float Duration() const { return _duration; }
  const glm::vec3& Punch() const { return _punch; }
  int32_t Vibrato() const { return _vibrato; }
  float Elasticity() const { return _elasticity; }

  static BounceConfiguration FromJson(const JsonReader& r, ContentDatabase& db);

private:
  float _duration = 0.f;
  glm::vec3 _punch = glm::vec3(0.f);
  // These two defaults can survive FromJson; duration and punch are always overwritten there.
  int32_t _vibrato = 10;
  float _elasticity = 1.f;
};

}  // namespace mf
