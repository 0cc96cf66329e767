#pragma once
#include <glm/vec4.hpp>
#include <array>
#include <memory>
#include <string>

namespace mf {

class CoinData;
class Material;
class Mesh;

// The outline of an ordinary coin: the cue beside its colour that tells neighbouring kinds
// of the evolution chain apart without relying on colour.
enum class CoinOutline { Round, Scalloped, Squared };

// The field's procedural look: shared materials by name, so that equal pieces draw
// instanced. Coin kinds name their material from materials/Materials.json.
class CoinLook {
public:
  static std::shared_ptr<Material> MaterialNamed(const std::string& name);
  // The plain coin body of an ordinary coin of this denomination, when its kind names no
  // material: every step of the evolution chain has its own metal.
  static std::shared_ptr<Material> ForDenomination(int denomination);
  static glm::vec4 DenominationColor(int denomination);
  static std::shared_ptr<Material> Colored(const std::string& name, glm::vec4 color, bool translucent = false);
  // A material made above by its name ("SlotTile", "VoidTile", "Barrel", ...), for palettes
  // that recolour the field; null when none of that name was made yet.
  static std::shared_ptr<Material> Find(const std::string& name);

  // How many evolutions separate the kind from the top of its chain (the kind that evolves
  // into itself or into nothing); 0 for null.
  static int StepsToChainTop(const CoinData* data);
  // Outlines cycle along the chain, so two neighbours never share one.
  static CoinOutline OutlineFor(const CoinData* data);
  // The coin body of that outline, shared by every coin that wears it.
  static std::shared_ptr<Mesh> BodyMesh(CoinOutline outline);
  static constexpr float CoinRadius = 0.40f;
  static constexpr float CoinThickness = 0.09f;
};

}  // namespace mf
