#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/render/ShaderValue.hpp"

namespace mf {

class Shader;
class Texture;

enum class BlendMode { Opaque, Alpha, Additive };

// A shader with its values. Renderers share materials: changing one changes every object
// that uses it (palettes rely on that); copy it (`std::make_shared<Material>(*m)`) for a
// private one. Objects drawn with the same mesh and material are drawn instanced.
class Material {
public:
  // No shader: the built-in "Lit".
  explicit Material(std::shared_ptr<mf::Shader> shader = nullptr, std::string name = {});
  Material(const Material& other);
  Material& operator=(const Material& other);

  std::string Name;
  BlendMode Blend = BlendMode::Opaque;
  bool DoubleSided = false;
  // Higher draws later within its pass (opaque or blended).
  int SortOrder = 0;

  const std::shared_ptr<mf::Shader>& GetShader() const { return _shader; }
  void SetShader(std::shared_ptr<mf::Shader> shader);

  void SetFloat(const std::string& name, float value);
  void SetFloat(int id, float value);
  void SetVector(const std::string& name, const glm::vec4& value);
  void SetVector(int id, const glm::vec4& value);
  void SetColor(const glm::vec4& color) { SetVector("_Color", color); }
  void SetColor(const std::string& name, const glm::vec4& color) { SetVector(name, color); }
  void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

  // Unset values read as the shader's default, else 0 (colours: white).
  float GetFloat(const std::string& name) const;
  glm::vec4 GetVector(const std::string& name) const;
  glm::vec4 GetColor(const std::string& name = "_Color") const;
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;
  bool HasProperty(const std::string& name) const;
  const ShaderValue* Find(int id) const;
  const std::unordered_map<int, ShaderValue>& Properties() const { return _properties; }

  // Takes every value and keyword of `other`; keeps its own shader and render state.
  void CopyPropertiesFrom(const Material& other);

  void EnableKeyword(const std::string& keyword) { _keywords.insert(keyword); }
  void DisableKeyword(const std::string& keyword) { _keywords.erase(keyword); }
  bool IsKeywordEnabled(const std::string& keyword) const { return _keywords.count(keyword) != 0; }

  bool IsBlended() const { return Blend != BlendMode::Opaque; }
  uint64_t Id() const { return _id; }

private:
  std::shared_ptr<mf::Shader> _shader;
  std::unordered_map<int, ShaderValue> _properties;
  std::set<std::string> _keywords;
  uint64_t _id;
};

}  // namespace mf
