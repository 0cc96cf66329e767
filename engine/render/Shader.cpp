/*
 * Turns a shader's keywords into GLSL variants and keeps the process-wide state shaders share: the
 * registry, property ids, global values and global keywords. VariantMask folds global and material
 * keywords into bits, and VariantSource turns such bits into #define lines ahead of a body, so
 * both depend on the order of _keywords. The shared state sits behind G(), and registry calls run
 * EnsureBuiltins before touching the map. Changes show through GlobalKeywordsVersion, a counter,
 * and GlobalValuesSignature, a hash computed on demand.
 */
#include "engine/render/Shader.hpp"

#include "engine/render/DrawHash.hpp"
#include "engine/render/Texture.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_set>

#include "engine/render/BuiltinShaders.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderLog.hpp"

namespace mf {

namespace {
struct Globals {
  std::unordered_map<std::string, int> Ids;
  std::vector<std::string> Names;
  std::unordered_map<int, ShaderValue> Values;
  std::unordered_set<std::string> Keywords;
  std::unordered_map<std::string, std::shared_ptr<Shader>> Shaders;
  bool BuiltinsRegistered = false;
  // Starts at 1, so a cached 0, as in a new Renderer, cannot match it.
  uint64_t KeywordsVersion = 1;  // changes with the global keywords and the registered shaders
};
Globals& G() {
  static Globals g;
  return g;
}
uint64_t NextShaderId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
void EnsureBuiltins() {
  auto& g = G();
  if (g.BuiltinsRegistered) return;
  // Set before the shaders are made, so a nested call returns here instead of recursing.
  g.BuiltinsRegistered = true;
  for (auto& s : MakeBuiltinShaders()) g.Shaders.emplace(s->Name(), s);  // game shaders may replace them
}
}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource,
               std::vector<std::string> keywords)
    : _name(std::move(name)),
      _vertex(std::move(vertexSource)),
      _fragment(std::move(fragmentSource)),
      _keywords(std::move(keywords)),
      _id(NextShaderId()) {
  // A variant mask has 32 bits, one per keyword index; a longer list would shift past its width.
  if (_keywords.size() > 32) {
    RenderWarning("shader " + _name + " declares more than 32 keywords; the rest are ignored");
    _keywords.resize(32);
  }
  // Parallel to _keywords, so it is sized after the cut above.
  _needs.assign(_keywords.size(), 0u);
}

void Shader::SetKeywordNeeds(const std::string& keyword, const std::string& needs) {
  auto bit = [&](const std::string& k) -> uint32_t {
    for (size_t i = 0; i < _keywords.size(); ++i)
      if (_keywords[i] == k) return 1u << i;
    return 0u;
  };
  const uint32_t of = bit(keyword), need = bit(needs);
  if (!of || !need) {
    RenderWarning("shader " + _name + ": " + keyword + " or " + needs + " is not one of its keywords");
    return;
  }
  // Needs accumulate over calls. With keywords A, B, C, making C need A sets _needs[2] to 1;
  // needing B as well makes it 3.
  for (size_t i = 0; i < _keywords.size(); ++i)
    if (of == 1u << i) _needs[i] |= need;
}

void Shader::SetDefault(const std::string& property, ShaderValue value) {
  _defaults[PropertyToID(property)] = std::move(value);
}

const ShaderValue* Shader::Default(int propertyId) const {
  auto it = _defaults.find(propertyId);
  return it == _defaults.end() ? nullptr : &it->second;
}

uint32_t Shader::VariantMask(const Material* material) const {
  uint32_t mask = 0;
  for (size_t i = 0; i < _keywords.size(); ++i)
    if (IsKeywordEnabled(_keywords[i]) || (material && material->IsKeywordEnabled(_keywords[i])))
      mask |= 1u << i;
  // Drops a keyword whose needs are not all on. If C (bit 4) needs A (bit 1) and only C is on, 4 &
  // 1 is 0, so the mask falls from 4 to 0.
  for (size_t i = 0; i < _keywords.size(); ++i)
    if ((mask & _needs[i]) != _needs[i]) mask &= ~(1u << i);
  return mask;
}

// GLSL wants #version ahead of the defines, so a body must not bring its own. Mask 5 defines the
// first and third keywords.
std::string Shader::VariantSource(const std::string& body, uint32_t mask) const {
  std::string out = "#version 330 core\n";
  for (size_t i = 0; i < _keywords.size(); ++i)
    if (mask & (1u << i)) out += "#define " + _keywords[i] + " 1\n";
  // Restarts numbering, so compile errors give lines of the body whatever the number of defines.
  out += "#line 1\n";
  out += body;
  return out;
}

// [SECTION] Registry

void Shader::Register(std::shared_ptr<Shader> shader) {
  if (!shader) return;
  EnsureBuiltins();
  // std::move is only a cast, so Name() is still read from a live pointer before the assignment
  // takes it.
  G().Shaders[shader->Name()] = std::move(shader);
  ++G().KeywordsVersion;
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
  EnsureBuiltins();
  auto& shaders = G().Shaders;
  auto it = shaders.find(name);
  if (it != shaders.end()) return it->second;
  RenderWarning("no shader named \"" + name + "\"; using \"Lit\"");
  return shaders.at("Lit");
}

std::vector<std::shared_ptr<Shader>> Shader::All() {
  EnsureBuiltins();
  std::vector<std::shared_ptr<Shader>> out;
  for (auto& [name, shader] : G().Shaders) out.push_back(shader);
  // The map has no stable order; sorting by name gives callers one.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->Name() < b->Name(); });
  return out;
}

// [SECTION] Globals

int Shader::PropertyToID(const std::string& name) {
  auto& g = G();
  auto it = g.Ids.find(name);
  if (it != g.Ids.end()) return it->second;
  // An id is the name's index in Names: the first name gets 0, the next 1. Names are never
  // removed, so ids stay valid.
  int id = static_cast<int>(g.Names.size());
  g.Names.push_back(name);
  g.Ids.emplace(name, id);
  return id;
}

// The reference points into Names, which may reallocate when a new name is added; copy it to keep
// it.
const std::string& Shader::PropertyName(int id) {
  static const std::string none;
  auto& names = G().Names;
  return id >= 0 && static_cast<size_t>(id) < names.size() ? names[static_cast<size_t>(id)] : none;
}

void Shader::SetGlobalFloat(int id, float value) { G().Values[id] = ShaderValue::Of(value); }
void Shader::SetGlobalVector(int id, const glm::vec4& value) { G().Values[id] = ShaderValue::Of(value); }
void Shader::SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> t) {
  // As on a material: the built-in mesh shaders read a main texture only under this keyword.
  if (name == "_MainTex") {
    // Tested before t is moved from below. Replacing one texture with another leaves the keyword,
    // and so its version, unchanged.
    if (t)
      EnableKeyword("MAIN_TEXTURE");
    else
      DisableKeyword("MAIN_TEXTURE");
  }
  G().Values[PropertyToID(name)] = ShaderValue::Of(std::move(t));
}

const ShaderValue* Shader::Global(int id) {
  auto& v = G().Values;
  auto it = v.find(id);
  return it == v.end() ? nullptr : &it->second;
}

// Even a read by name assigns an id to an unknown name.
float Shader::GetGlobalFloat(const std::string& name) { return GetGlobalFloat(PropertyToID(name)); }
float Shader::GetGlobalFloat(int id) {
  const ShaderValue* v = Global(id);
  return v ? v->Value.x : 0.f;
}
glm::vec4 Shader::GetGlobalVector(const std::string& name) { return GetGlobalVector(PropertyToID(name)); }
glm::vec4 Shader::GetGlobalVector(int id) {
  const ShaderValue* v = Global(id);
  return v ? v->Value : glm::vec4(0.f);
}

void Shader::EnableKeyword(const std::string& keyword) {
  // Counts only real changes; enabling a keyword twice raises the version once.
  if (G().Keywords.insert(keyword).second) ++G().KeywordsVersion;
}
void Shader::DisableKeyword(const std::string& keyword) {
  if (G().Keywords.erase(keyword)) ++G().KeywordsVersion;
}
uint64_t Shader::GlobalKeywordsVersion() { return G().KeywordsVersion; }

uint64_t Shader::GlobalValuesSignature() {
  uint64_t sum = 0;  // summed, so the map's order does not matter
  for (const auto& [id, v] : G().Values) {
    // The id seeds each hash, so two properties swapping values still change the sum.
    DrawHash h(static_cast<uint64_t>(id));
    h.Value(static_cast<int>(v.Type)).Value(v.Value);
    if (v.Texture) h.Value(v.Texture->Id()).Value(v.Texture->Version());
    sum += h.Get();
  }
  return sum;
}
bool Shader::IsKeywordEnabled(const std::string& keyword) { return G().Keywords.count(keyword) != 0; }

// Keeps ids, names and registered shaders, so cached ids remain usable, but pointers obtained from
// Global dangle afterwards.
void Shader::ResetGlobals() {
  G().Values.clear();
  G().Keywords.clear();
  ++G().KeywordsVersion;
}

}  // namespace mf
