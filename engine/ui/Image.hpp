#pragma once
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Sprite.hpp"

namespace mf {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (or plain shape) stretched over the element's rectangle, tinted by its colour.
// A filled image shows only FillAmount of itself: from the left or right (horizontal),
// the bottom or top (vertical), or swept around the centre (radial).
class Image : public Graphic {
public:
  Image() : Graphic(true) {}

  const Sprite& GetSprite() const { return _sprite; }
  void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }
  ImageType Type() const { return _type; }
  void SetType(ImageType t) { _type = t; }
  FillMethod Method() const { return _method; }
  void SetFillMethod(FillMethod m) { _method = m; }
  float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right,
  // 2 top, 3 left.
  int FillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int origin) { _fillOrigin = origin; }
  bool FillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool v) { _fillClockwise = v; }
  // Keeps the sprite's proportions inside the rectangle instead of stretching it.
  bool PreserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool v) { _preserveAspect = v; }
  // Sizes the element to the sprite's pixels (one pixel per canvas unit).
  void SetNativeSize();

  // The rectangle actually covered, after PreserveAspect.
  UIRect DrawnRect(const UIRect& rect) const;
  bool HitTest(glm::vec2 local, const UIRect& rect) const override;
  void Draw(UIPainter& painter, const UIRect& rect, float groupAlpha) const override;

private:
  Sprite _sprite;
  ImageType _type = ImageType::Simple;
  FillMethod _method = FillMethod::Horizontal;
  float _fillAmount = 1.f;
  int _fillOrigin = 0;
  bool _fillClockwise = true;
  bool _preserveAspect = false;
};

}  // namespace mf
