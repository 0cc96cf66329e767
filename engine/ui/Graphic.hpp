#pragma once
#include "engine/anim/IOpacityTarget.hpp"
#include "engine/core/Component.hpp"
#include "engine/ui/UITypes.hpp"

namespace mf {

class FontAtlas;
class RectTransform;
class UIPainter;

// Base of everything a canvas draws (Image, Label). The drawn colour is Color x Tint (the
// tint belongs to a control's colour transition) with the alpha of the canvas groups
// above multiplied in. A raycast target catches touches over its rectangle.
class Graphic : public Component, public IOpacityTarget {
public:
  const Color& GetColor() const { return _color; }
  void SetColor(const Color& c) { _color = c; }
  // The colour's alpha; clips and tweens fade graphics through it.
  float Opacity() const override { return _color.a; }
  void SetOpacity(float opacity) override;
  const Color& Tint() const { return _tint; }
  void SetTint(const Color& t) { _tint = t; }
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool v) { _raycastTarget = v; }

  RectTransform& Rect();
  Color DrawColor(float groupAlpha) const;

  // A point in local space already inside the rectangle: does this graphic take it?
  virtual bool HitTest(glm::vec2 /*local*/, const UIRect& /*rect*/) const { return true; }
  // Before the frame: name the font sizes and characters this graphic will draw.
  virtual void RequestFonts(FontAtlas& /*atlas*/, float /*canvasScale*/) const {}
  // Draws into the painter, whose transform is already this element's.
  virtual void Draw(UIPainter& painter, const UIRect& rect, float groupAlpha) const = 0;

protected:
  explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}

private:
  Color _color = ColorWhite;
  Color _tint = ColorWhite;
  bool _raycastTarget;
};

}  // namespace mf
