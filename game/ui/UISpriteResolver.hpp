#pragma once
#include "engine/ui/Sprite.hpp"

namespace mf {

class SpriteData;

// Turns a content image into what an Image draws: a PNG under the content root, or a
// procedural sprite by its declared name.
class UISpriteResolver {
public:
  // A sprite for the record; a null record gives the plain rectangle.
  static Sprite Resolve(const SpriteData* data);
};

}  // namespace mf
