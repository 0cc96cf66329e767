#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/ShaderValue.hpp"

namespace mf {

class Material;
class Texture;

// GLSL 3.30 sources and the keywords they are compiled with. A variant is compiled for each
// combination of enabled keywords the first time it is drawn (each enabled keyword becomes
// `#define NAME 1`), then cached by the renderer, so switching keywords at run time is cheap.
//
// Uniforms are filled by name: a material's value first, then the global value, then the
// shader's default. Engine values are the `mf_` uniforms (see docs/rendering.md).
class Shader {
public:
  Shader(std::string name, std::string vertexSource, std::string fragmentSource,
         std::vector<std::string> keywords = {});

  const std::string& Name() const { return _name; }
  const std::string& VertexSource() const { return _vertex; }
  const std::string& FragmentSource() const { return _fragment; }
  const std::vector<std::string>& Keywords() const { return _keywords; }
  uint64_t Id() const { return _id; }

  void SetDefault(const std::string& property, ShaderValue value);
  const ShaderValue* Default(int propertyId) const;

  // `keyword` changes the code only where `needs` is also enabled (a nested #ifdef): without
  // it, it is left out of the variant, so the two would-be variants are one program.
  void SetKeywordNeeds(const std::string& keyword, const std::string& needs);
  // Bit i is set when Keywords()[i] is enabled on the material or globally (and what it
  // needs is too).
  uint32_t VariantMask(const Material* material) const;
  // The source of one stage for a variant: the version line, the defines, then the body.
  std::string VariantSource(const std::string& body, uint32_t mask) const;

  // [SECTION] Registry. Built-in shaders: "Lit", "Unlit", "Text", "Particle".
  static void Register(std::shared_ptr<Shader> shader);
  // An unknown name gives one warning line and the "Lit" shader.
  static std::shared_ptr<Shader> Find(const std::string& name);
  // Every registered shader, by name.
  static std::vector<std::shared_ptr<Shader>> All();

  // [SECTION] Global values and keywords, shared by every shader.
  static int PropertyToID(const std::string& name);
  static const std::string& PropertyName(int id);
  static void SetGlobalFloat(const std::string& name, float value) { SetGlobalFloat(PropertyToID(name), value); }
  static void SetGlobalFloat(int id, float value);
  static void SetGlobalVector(const std::string& name, const glm::vec4& v) { SetGlobalVector(PropertyToID(name), v); }
  static void SetGlobalVector(int id, const glm::vec4& value);
  static void SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> t);
  // Unset globals read as 0, (0, 0, 0, 0) and no texture.
  static float GetGlobalFloat(const std::string& name);
  static float GetGlobalFloat(int id);
  static glm::vec4 GetGlobalVector(const std::string& name);
  static glm::vec4 GetGlobalVector(int id);
  static const ShaderValue* Global(int id);
  static void EnableKeyword(const std::string& keyword);
  static void DisableKeyword(const std::string& keyword);
  static bool IsKeywordEnabled(const std::string& keyword);
  // Changes whenever the global keywords or the registered shaders change.
  static uint64_t GlobalKeywordsVersion();
  // One value for every global value (textures by id and pixel version): equal while none changes.
  static uint64_t GlobalValuesSignature();
  // Forgets every global value and keyword (tests and new runs).
  static void ResetGlobals();

private:
  std::string _name;
  std::string _vertex;
  std::string _fragment;
  std::vector<std::string> _keywords;
  std::vector<uint32_t> _needs;  // per keyword: the bits it is compiled only with
  std::unordered_map<int, ShaderValue> _defaults;
  uint64_t _id;
};

}  // namespace mf
