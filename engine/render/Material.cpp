/*
 * Holds a shader together with the values, keywords and render state set on top of it. Setters
 * turn a name into a property id and store the value in one map; getters go through Find, which
 * looks in that map first and then at the shader's defaults. Each constructed material draws a
 * fresh id, and assignment leaves the target's id alone.
 */
#include "engine/render/Material.hpp"

#include <atomic>

#include "engine/render/Shader.hpp"

namespace mf {

namespace {
// Counts up from 1; the atomic keeps ids distinct when materials are created on several threads.
uint64_t NextMaterialId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
}  // namespace

Material::Material(std::shared_ptr<mf::Shader> shader, std::string name)
    : Name(std::move(name)), _shader(shader ? std::move(shader) : Shader::Find("Lit")), _id(NextMaterialId()) {}

// A copy is a separate material (own id), so it batches apart from the original.
Material::Material(const Material& other)
    : Name(other.Name),
      Blend(other.Blend),
      DoubleSided(other.DoubleSided),
      SortOrder(other.SortOrder),
      _shader(other._shader),
      _properties(other._properties),
      _keywords(other._keywords),
      _id(NextMaterialId()) {}

// The id stays as it was, since this is still the same material object with new contents.
Material& Material::operator=(const Material& other) {
  if (this == &other) return *this;
  Name = other.Name;
  Blend = other.Blend;
  DoubleSided = other.DoubleSided;
  SortOrder = other.SortOrder;
  _shader = other._shader;
  _properties = other._properties;
  _keywords = other._keywords;
  return *this;
}

// Stored values and keywords survive the change of shader; null selects "Lit", as in the
// constructor.
void Material::SetShader(std::shared_ptr<mf::Shader> shader) {
  _shader = shader ? std::move(shader) : Shader::Find("Lit");
}

void Material::SetFloat(const std::string& name, float value) { SetFloat(Shader::PropertyToID(name), value); }
void Material::SetFloat(int id, float value) { _properties[id] = ShaderValue::Of(value); }
void Material::SetVector(const std::string& name, const glm::vec4& value) {
  SetVector(Shader::PropertyToID(name), value);
}
void Material::SetVector(int id, const glm::vec4& value) { _properties[id] = ShaderValue::Of(value); }
void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
  // The built-in mesh shaders read their main texture only under this keyword.
  if (name == "_MainTex") {
    if (texture)
      EnableKeyword("MAIN_TEXTURE");
    else
      DisableKeyword("MAIN_TEXTURE");
  }
  // A null texture is stored too, so Find returns that entry instead of the shader's default and
  // HasProperty reports true.
  _properties[Shader::PropertyToID(name)] = ShaderValue::Of(std::move(texture));
}

// The result points into this material's map or the shader's defaults, so don't keep it across
// changes to either.
const ShaderValue* Material::Find(int id) const {
  auto it = _properties.find(id);
  if (it != _properties.end()) return &it->second;
  return _shader ? _shader->Default(id) : nullptr;
}

float Material::GetFloat(const std::string& name) const {
  const ShaderValue* v = Find(Shader::PropertyToID(name));
  return v ? v->Value.x : 0.f;
}

glm::vec4 Material::GetVector(const std::string& name) const {
  const ShaderValue* v = Find(Shader::PropertyToID(name));
  return v ? v->Value : glm::vec4(0.f);
}

glm::vec4 Material::GetColor(const std::string& name) const {
  const ShaderValue* v = Find(Shader::PropertyToID(name));
  return v ? v->Value : glm::vec4(1.f);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
  const ShaderValue* v = Find(Shader::PropertyToID(name));
  return v ? v->Texture : nullptr;
}

bool Material::HasProperty(const std::string& name) const { return Find(Shader::PropertyToID(name)) != nullptr; }

// Replaces both sets whole: values set only on this material are dropped, not merged.
void Material::CopyPropertiesFrom(const Material& other) {
  if (this == &other) return;
  _properties = other._properties;
  _keywords = other._keywords;
}

}  // namespace mf
