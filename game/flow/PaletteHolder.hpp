#pragma once
#include <string>
#include <vector>

#include "engine/render/Material.hpp"

namespace mf {

// A colour palette of the world: material i recolours the palette setter's world material i.
struct PaletteHolder {
  std::string Name;
  std::vector<Material> Materials;
};

}  // namespace mf
