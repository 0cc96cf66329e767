#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace mf {

class Texture2D;

// The outline a sprite is drawn in (and a textured sprite is cut to).
enum class SpriteShape { Rectangle, RoundedRectangle, Circle };

// What an Image draws: a region of a texture, a procedural shape, or both (a texture cut
// to the shape). A sprite without a texture is a plain shape in the image's colour.
struct Sprite {
  std::string Name;
  std::shared_ptr<Texture2D> Texture;
  glm::vec4 Uv{0.f, 0.f, 1.f, 1.f};  // left, top, right, bottom in [0, 1], top-left origin
  SpriteShape Shape = SpriteShape::Rectangle;
  float CornerRadius = 0.f;  // canvas units, for RoundedRectangle
  bool Missing = false;      // a placeholder for a sprite that could not be loaded

  static Sprite Rect() { return {}; }
  static Sprite RoundedRect(float cornerRadius);
  static Sprite Circle();
  static Sprite FromTexture(std::shared_ptr<Texture2D> texture, glm::vec4 uv = {0.f, 0.f, 1.f, 1.f});
  // Loads an image file; a missing or broken file logs one line and gives a placeholder
  // that draws in magenta, so it is seen and not silently blank.
  static Sprite Load(const std::string& path);

  // Pixel size of the texture region (0 for plain shapes).
  glm::vec2 PixelSize() const;
};

}  // namespace mf
