#pragma once
#include <glm/vec4.hpp>
#include <string>

namespace mf {

// A renderer material for a coin's mesh, by id from materials/Materials.json: its base
// colour and how metallic and smooth its surface looks (both 0..1).
class MaterialData {
public:
  const std::string& Id() const { return _id; }
  const glm::vec4& Color() const { return _color; }
  float Metallic() const { return _metallic; }
  float Smoothness() const { return _smoothness; }

private:
  friend class ContentDatabase;
  std::string _id;
  glm::vec4 _color{1.f};
  float _metallic = 0.5f;
  float _smoothness = 0.5f;
};

}  // namespace mf
