#pragma once
#include <string>

#include "engine/ui/Graphic.hpp"

namespace mf {

// A text label in a TTF face (see FontLibrary), laid out in the element's rectangle.
// Sizes are canvas units; the face is baked at the size the label shows on screen, so
// text is crisp at every canvas scale (scaling the element, as a bounce does, draws the
// baked glyphs larger until it settles).
class Label : public Graphic {
public:
  Label() : Graphic(false) {}

  const std::string& Text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  const std::string& Font() const { return _font; }
  void SetFont(std::string face) { _font = std::move(face); }
  float FontSize() const { return _fontSize; }
  void SetFontSize(float size);
  TextAnchor Alignment() const { return _alignment; }
  void SetAlignment(TextAnchor a) { _alignment = a; }
  // Breaks lines at spaces to stay within the rectangle's width.
  bool Wrap() const { return _wrap; }
  void SetWrap(bool v) { _wrap = v; }
  float LineSpacing() const { return _lineSpacing; }  // multiple of the font size
  void SetLineSpacing(float v) { _lineSpacing = v; }

  struct Outline {
    bool Enabled = false;
    Color Tint = ColorBlack;
    float Width = 3.f;  // canvas units
  };
  struct Shadow {
    bool Enabled = false;
    Color Tint{0.f, 0.f, 0.f, 0.5f};
    glm::vec2 Offset{4.f, -4.f};  // canvas units, y up
  };
  const Outline& GetOutline() const { return _outline; }
  void SetOutline(const Outline& o) { _outline = o; }
  const Shadow& GetShadow() const { return _shadow; }
  void SetShadow(const Shadow& s) { _shadow = s; }

  // The pixel size the face is baked at for a canvas scale.
  int BakeSize(float canvasScale) const;
  void RequestFonts(FontAtlas& atlas, float canvasScale) const override;
  void Draw(UIPainter& painter, const UIRect& rect, float groupAlpha) const override;

  static constexpr const char* DefaultFont = "Display";
  // Every label's text is drawn this many times its font size (the player's larger text).
  static inline float TextScale = 1.f;
  float DrawnSize() const { return _fontSize * TextScale; }

private:
  struct Run;
  void DrawRun(UIPainter& painter, const Run& run, glm::vec2 offset, const Color& color) const;

  std::string _text;
  std::string _font = DefaultFont;
  float _fontSize = 48.f;
  TextAnchor _alignment = TextAnchor::MiddleCenter;
  bool _wrap = true;
  float _lineSpacing = 1.f;
  Outline _outline;
  Shadow _shadow;
};

}  // namespace mf
