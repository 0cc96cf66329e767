/*
 * Builds sprite values for images to draw, each starting from the default full-texture rectangle
 * and changing only what differs.
 */
#include "engine/ui/Sprite.hpp"

#include "engine/platform/Log.hpp"
#include "engine/ui/Texture2D.hpp"

namespace mf {

Sprite Sprite::RoundedRect(float cornerRadius) {
  Sprite s;
  s.Shape = SpriteShape::RoundedRectangle;
  s.CornerRadius = cornerRadius;
  return s;
}

Sprite Sprite::Circle() {
  Sprite s;
  s.Shape = SpriteShape::Circle;
  return s;
}

Sprite Sprite::FromTexture(std::shared_ptr<Texture2D> texture, glm::vec4 uv) {
  Sprite s;
  s.Texture = std::move(texture);
  s.Uv = uv;
  return s;
}

Sprite Sprite::Load(const std::string& path) {
  std::string error;
  Sprite s;
  s.Name = path;
  s.Texture = Texture2D::Load(path, error);
  if (!s.Texture) {
    Log::Warning("ui: sprite '{}' could not be loaded ({}); drawing a magenta placeholder", path, error);
    s.Missing = true;
  }
  return s;
}

glm::vec2 Sprite::PixelSize() const {
  if (!Texture) return glm::vec2(0.f);
  glm::vec2 size = glm::vec2(Texture->Size());
  // Uv edges may be given in reverse, which mirrors the region, so the extent is made positive: Uv
  // (0.75, 0, 0.25, 1) on a 64x32 texture gives 32x32.
  return glm::abs(glm::vec2(Uv.z - Uv.x, Uv.w - Uv.y)) * size;
}

}  // namespace mf
