#include "game/ui/UISpriteResolver.hpp"

#include <map>

#include "engine/platform/Resources.hpp"
#include "game/content/SpriteData.hpp"
#include "game/ui/ProceduralSprites.hpp"

namespace mf {

Sprite UISpriteResolver::Resolve(const SpriteData* data) {
  if (!data) return Sprite::Rect();
  if (data->IsProcedural()) {
    return ProceduralSprites::Get(data->Procedural());
  }
  // Each file is decoded once; goal rows are rebuilt on every show.
  static std::map<std::string, Sprite> loaded;
  auto it = loaded.find(data->File());
  if (it == loaded.end()) {
    Sprite sprite = Sprite::Load((Resources::Root() / data->File()).string());
    sprite.Name = data->Id();
    it = loaded.emplace(data->File(), std::move(sprite)).first;
  }
  return it->second;
}

}  // namespace mf
