#pragma once
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/ui/Selectable.hpp"

namespace mf {

class RectTransform;

// A value between Min and Max picked by pressing or dragging along the element. The fill
// rectangle is stretched from the start to the value and the handle placed at it (both
// optional, usually children of one "fill area" whose rectangle is the track).
class Slider : public Selectable {
public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Event<float> OnValueChanged;

  float Value() const { return _value; }
  // Clamped to [Min, Max] (and rounded with WholeNumbers); raises OnValueChanged on a change.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float Min() const { return _min; }
  float Max() const { return _max; }
  void SetRange(float min, float max);
  bool WholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool v);
  Direction GetDirection() const { return _direction; }
  void SetDirection(Direction d);
  // The value as a fraction of the range, 0 at the start.
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  RectTransform* FillRect() const { return _fill.Get(); }
  void SetFillRect(RectTransform* rt);
  RectTransform* HandleRect() const { return _handle.Get(); }
  void SetHandleRect(RectTransform* rt);

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

private:
  float Clean(float v) const;
  void UpdateVisuals();
  void SetFromPointer(glm::vec2 screen);

  float _min = 0.f, _max = 1.f, _value = 0.f;
  bool _wholeNumbers = false;
  Direction _direction = Direction::LeftToRight;
  ObjectRef<RectTransform> _fill;
  ObjectRef<RectTransform> _handle;
};

}  // namespace mf
