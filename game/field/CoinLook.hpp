#pragma once
#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace mf {

class Material;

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
};

}  // namespace mf
