/*
 * Makes and shares the materials and meshes that coins are drawn with. Materials live in one cache
 * keyed by name, filled through Colored, so asking twice for a name gives the same object and a
 * change to it shows on every piece using it. Content materials, denomination colours and fallback
 * hues all end up there. Outlines come from a coin's distance to the top of its evolution chain
 * and pick one of three meshes built once.
 */
#include "game/field/CoinLook.hpp"

#include <cmath>
#include <map>

#include "engine/platform/ContentError.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshBuilder.hpp"
#include "engine/render/Primitives.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/content/MaterialData.hpp"

namespace mf {

namespace {
// Created on first use, so it is ready even for a call made during static initialization. Entries
// are not removed, so materials last until the program ends.
std::map<std::string, std::shared_ptr<Material>>& Cache() {
  static std::map<std::string, std::shared_ptr<Material>> cache;
  return cache;
}

// Converts hue, saturation and value to opaque RGB, with h from 0 up to 1. For h 0.5, s 0.55 and v
// 0.9, c and x are both 0.495 and m is 0.405; case 3 then gives (0.405, 0.9, 0.9), a cyan.
glm::vec4 Hue(float h, float s, float v) {
  const float c = v * s;
  const float x = c * (1.f - std::fabs(std::fmod(h * 6.f, 2.f) - 1.f));
  const float m = v - c;
  glm::vec3 rgb;
  switch (static_cast<int>(h * 6.f) % 6) {
    case 0: rgb = {c, x, 0}; break;
    case 1: rgb = {x, c, 0}; break;
    case 2: rgb = {0, c, x}; break;
    case 3: rgb = {0, x, c}; break;
    case 4: rgb = {x, 0, c}; break;
    default: rgb = {c, 0, x}; break;
  }
  return {rgb + m, 1.f};
}
}  // namespace

std::shared_ptr<Material> CoinLook::Colored(const std::string& name, glm::vec4 color, bool translucent) {
  auto& cache = Cache();
  auto it = cache.find(name);
  // The first call for a name decides its look; colour and translucency passed later for the same
  // name are ignored.
  if (it != cache.end()) return it->second;
  auto material = std::make_shared<Material>(nullptr, name);
  material->SetColor(color);
  if (translucent) material->Blend = BlendMode::Alpha;
  cache.emplace(name, material);
  return material;
}

std::shared_ptr<Material> CoinLook::Find(const std::string& name) {
  auto it = Cache().find(name);
  return it == Cache().end() ? nullptr : it->second;
}

glm::vec4 CoinLook::DenominationColor(int denomination) {
  // Copper, silver, gold, then jewel tones up the chain.
  static const glm::vec4 chain[] = {
      {0.82f, 0.50f, 0.28f, 1.f}, {0.74f, 0.78f, 0.84f, 1.f}, {0.98f, 0.77f, 0.22f, 1.f}, {0.32f, 0.76f, 0.46f, 1.f},
      {0.30f, 0.56f, 0.96f, 1.f}, {0.66f, 0.42f, 0.92f, 1.f}, {0.92f, 0.32f, 0.38f, 1.f}, {0.20f, 0.74f, 0.76f, 1.f},
      {0.96f, 0.50f, 0.74f, 1.f}, {0.55f, 0.86f, 0.25f, 1.f}, {0.98f, 0.58f, 0.18f, 1.f}, {0.45f, 0.40f, 0.86f, 1.f},
  };
  int step = 0;
  // Counts halvings down to 1, so 1 gives step 0, 2 gives 1 and 8 gives 3. Zero and negative
  // values count as 1. With twelve colours, 4096 is step 12 and wraps round to the first.
  for (int d = std::max(1, denomination); d > 1; d >>= 1) ++step;
  return chain[step % (sizeof(chain) / sizeof(chain[0]))];
}

std::shared_ptr<Material> CoinLook::ForDenomination(int denomination) {
  return Colored("Coin/" + std::to_string(denomination), DenominationColor(denomination));
}

int CoinLook::StepsToChainTop(const CoinData* data) {
  int steps = 0;
  // A chain is short; the bound keeps a loop in bad content from hanging the game.
  for (const CoinData* at = data; at && at->EvolveTo() && at->EvolveTo() != at && steps < 64; at = at->EvolveTo())
    ++steps;
  return steps;
}

CoinOutline CoinLook::OutlineFor(const CoinData* data) {
  if (!data || data->Type() != CoinType::Mergeable) return CoinOutline::Round;
  // Counted from the top: the top coin is Round, the next one down Scalloped, then Squared, then
  // Round again. Adding a coin at the top therefore shifts the outline of every coin below it.
  return static_cast<CoinOutline>(StepsToChainTop(data) % 3);
}

std::shared_ptr<Mesh> CoinLook::BodyMesh(CoinOutline outline) {
  // Built once, on the first call. The entries must stay in the order of CoinOutline, whose value
  // is the index.
  static const std::array<std::shared_ptr<Mesh>, 3> meshes = [] {
    const float r = CoinRadius, t = CoinThickness;
    return std::array<std::shared_ptr<Mesh>, 3>{
        Primitives::Coin(r, t),
        Primitives::Coin(MeshBuilder::ScallopedOutline(r, 8, r * 0.06f, 40), r, t, "Coin/Scalloped"),
        Primitives::Coin(MeshBuilder::RoundedPolygonOutline(r * 1.3f, 4, r * 0.5f, 3, 45.f), r, t, "Coin/Squared"),
    };
  }();
  return meshes[static_cast<size_t>(outline)];
}

std::shared_ptr<Material> CoinLook::MaterialNamed(const std::string& name) {
  // The prefix keeps content names apart from keys such as "Coin/8" in the shared cache.
  const std::string key = "Content/" + name;
  if (auto it = Cache().find(key); it != Cache().end()) return it->second;
  try {
    const MaterialData& data = ContentDatabase::Instance().Material(name);
    auto material = Colored(key, data.Color(), data.Color().a < 1.f);
    material->SetFloat("_Metallic", data.Metallic());
    material->SetFloat("_Smoothness", data.Smoothness());
    return material;
  } catch (const ContentError&) {
    // Content names only checked materials; an unknown one still gets a stable colour.
    const size_t hash = std::hash<std::string>()(name);
    // The remainder keeps the hue below 1, as Hue expects: a hash of 540 leaves 180, which is hue
    // 0.5. The result is cached, so the failed lookup is not repeated for this name.
    return Colored(key, Hue(static_cast<float>(hash % 360) / 360.f, 0.55f, 0.9f));
  }
}

}  // namespace mf
