/*
 * Holds the four numbers of a camera shake, filled by FromJson and read-only afterwards through
 * the getters.
 */
#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

namespace mf {

class ContentDatabase;
class JsonReader;

// A camera shake.
class ShakeConfiguration {
public:
  float Duration() const { return _duration; }
  const glm::vec3& Strength() const { return _strength; }
  int32_t Vibrato() const { return _vibrato; }
  float Randomness() const { return _randomness; }

  static ShakeConfiguration FromJson(const JsonReader& r, ContentDatabase& db);

private:
  // These zeros only matter for a default-constructed object, since FromJson overwrites all four.
  float _duration = 0.f;
  glm::vec3 _strength = glm::vec3(0.f);
  int32_t _vibrato = 0;
  float _randomness = 0.f;
};

}  // namespace mf
