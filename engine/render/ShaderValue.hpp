#pragma once
#include <glm/glm.hpp>
#include <memory>

namespace mf {

class Texture;

// A named value a shader reads: a float, four floats (colours, directions) or a texture.
struct ShaderValue {
  enum class Kind { Float, Vector, Texture };
  Kind Type = Kind::Float;
  glm::vec4 Value{0.f};  // a float sits in Value.x
  std::shared_ptr<mf::Texture> Texture;

  static ShaderValue Of(float f) { return {Kind::Float, glm::vec4(f, 0.f, 0.f, 0.f), nullptr}; }
  static ShaderValue Of(const glm::vec4& v) { return {Kind::Vector, v, nullptr}; }
  static ShaderValue Of(std::shared_ptr<mf::Texture> t) { return {Kind::Texture, glm::vec4(0.f), std::move(t)}; }
};

}  // namespace mf
