#pragma once
#include <string>

#include "engine/ui/Sprite.hpp"

namespace mf {

// The interface pictures that content names as procedural ("Coin", "Ice", "Lock", ...),
// painted once into small textures. Coin pictures are light grey so that a goal's tint
// colours them; obstacle pictures carry their own colours. An unknown name gives a plain
// rounded rectangle carrying the name.
class ProceduralSprites {
public:
  static Sprite Get(const std::string& name);
  static bool Has(const std::string& name);
};

}  // namespace mf
