#pragma once
#include <functional>

#include "engine/ui/Sprite.hpp"

namespace mf {

class SpriteData;

// Turns a content image into what an Image draws: a PNG under the content root, or a
// procedural sprite by its declared name. The game may replace the procedural look-up.
class UISpriteResolver {
public:
  // A sprite for the record; a null record gives the plain rectangle.
  static Sprite Resolve(const SpriteData* data);
  // Procedural sprites by name; absent (the default): ProceduralSprites.
  static inline std::function<Sprite(const std::string& name)> Procedural;
};

}  // namespace mf
