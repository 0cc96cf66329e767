#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/IOpacityTarget.hpp"
#include "engine/core/Component.hpp"

namespace mf {

class Font;

enum class TextAlign { Left, Center, Right };
// Middle centres the capitals and digits on the anchor; Baseline puts the first baseline there.
enum class TextVerticalAlign { Top, Middle, Bottom, Baseline };

// Text in the world, in its object's local XY plane, read by a camera looking along +Z
// (x right, y up). All text of one font atlas is drawn in one batch. UTF-8; '\n' breaks lines.
// Holds data only: the font is loaded and the layout built when first drawn or measured.
class TextMesh : public Component, public IOpacityTarget {
public:
  struct Quad {
    glm::vec2 Min{0.f}, Max{0.f};      // local units
    glm::vec2 UvMin{0.f}, UvMax{0.f};  // UvMin.y is the top row of the glyph
  };

  TextMesh();
  explicit TextMesh(std::string text);
  ~TextMesh() override;

  const std::string& Text() const { return _text; }
  void SetText(std::string text);
  // Null: the default font.
  void SetFont(std::shared_ptr<Font> font);
  const std::shared_ptr<Font>& GetFont();
  // World height of one line of text (digits are about 0.7 of it).
  float GetSize() const { return _size; }
  void SetSize(float lineHeight);
  TextAlign GetAlign() const { return _align; }
  void SetAlign(TextAlign align);
  TextVerticalAlign GetVerticalAlign() const { return _valign; }
  void SetVerticalAlign(TextVerticalAlign align);

  glm::vec4 Color{1.f};
  glm::vec4 OutlineColor{0.f, 0.f, 0.f, 1.f};
  float OutlineWidth = 0.f;  // 0..0.4 of the distance-field spread
  float Opacity() const override { return _opacity; }
  void SetOpacity(float opacity) override;

  // Glyph quads in local units, rebuilt after any change.
  const std::vector<Quad>& Layout();
  // Bounds of the layout in local units (zero for empty text).
  glm::vec2 LocalMin();
  glm::vec2 LocalMax();

  static const std::vector<TextMesh*>& All();

private:
  void Rebuild();
  std::string _text;
  std::shared_ptr<Font> _font;
  float _size = 0.5f;
  TextAlign _align = TextAlign::Center;
  TextVerticalAlign _valign = TextVerticalAlign::Middle;
  float _opacity = 1.f;
  std::vector<Quad> _quads;
  glm::vec2 _min{0.f}, _max{0.f};
  bool _dirty = true;
};

}  // namespace mf
