#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"

namespace mf {

class Material;
struct PaletteHolder;

// Recolours the world's shared materials with a palette: every object drawn with one of
// them changes at once.
class PaletteSetter : public Component {
public:
  // The world materials a palette recolours, in palette order.
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { _setMats = std::move(materials); }
  const std::vector<std::shared_ptr<Material>>& Materials() const { return _setMats; }

  // The palette last applied (null before the first).
  void SetPalette(std::shared_ptr<const PaletteHolder> palette) { _palette = std::move(palette); }
  const PaletteHolder* Palette() const { return _palette.get(); }

  // Copies every property of palette material i onto world material i. A palette shorter
  // than the material list recolours only the materials it has.
  void SetColors();

private:
  std::vector<std::shared_ptr<Material>> _setMats;
  std::shared_ptr<const PaletteHolder> _palette;
};

}  // namespace mf
