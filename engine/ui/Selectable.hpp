#pragma once
#include <cstdint>
#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/ui/PointerHandler.hpp"
#include "engine/ui/UITypes.hpp"

namespace mf {

class Graphic;
class RectTransform;

// Tints of a control's target graphic by state, multiplied with the graphic's own colour.
struct ColorBlock {
  Color Normal = ColorWhite;
  Color Highlighted{0.96f, 0.96f, 0.96f, 1.f};
  Color Pressed{0.78f, 0.78f, 0.78f, 1.f};
  Color Disabled{0.78f, 0.78f, 0.78f, 0.5f};
  float FadeDuration = 0.1f;  // seconds of real time
};

// Base of the pressable controls (Button, Toggle, Slider, Dropdown, InputField): the
// interactable switch, the state tint of a target graphic (the Image on the same object
// unless set) and an optional pressed scale. A control is interactable only while its own
// switch is on and every canvas group above it allows interaction.
class Selectable : public Component, public PointerHandler {
public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool v) { _interactable = v; }
  bool IsInteractable() const;
  const ColorBlock& Colors() const { return _colors; }
  void SetColors(const ColorBlock& c) { _colors = c; }
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* g);
  // Scale of the element while pressed (1 = none), around its pivot.
  float PressedScale() const { return _pressedScale; }
  void SetPressedScale(float s) { _pressedScale = s; }
  // Controls catch touches over their own rectangle even without a graphic.
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool v) { _raycastTarget = v; }

  State CurrentState() const;
  bool IsPressed() const { return _pressed; }

  void OnPointerEnter(const PointerEventData&) override { _hovered = true; }
  void OnPointerExit(const PointerEventData&) override { _hovered = false; }
  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override { _pressed = false; }
  bool CatchesRaycasts() const override { return _raycastTarget; }

protected:
  friend class GameObject;  // AddComponent looks at which hooks a component overrides
  // When it becomes active and enabled: shows the current state at once.
  void OnEnable() override;
  // When it stops being active and enabled: forgets hover and press, clears its tint.
  void OnDisable() override;
  // Every frame: moves the tint towards the state's colour. Must not raise events.
  void Update() override;
  void ApplyState(bool instant);

private:
  RectTransform* Rect() const;
  // What the state and the tint depend on beyond the control's own flags, found by walking
  // the object and its ancestors; kept until the tree's structure changes.
  void Refresh() const;
  void Forget() const;
  bool GroupsAllowInteraction() const;
  mutable uint64_t _seenHierarchy = ~uint64_t{0}, _seenGroups = ~uint64_t{0}, _seenComponents = ~uint64_t{0};
  mutable bool _groupsInteractable = true;
  mutable ObjectRef<Graphic> _graphic;
  mutable ObjectRef<RectTransform> _rect;

  bool _interactable = true;
  ColorBlock _colors;
  ObjectRef<Graphic> _target;
  float _pressedScale = 1.f;
  bool _raycastTarget = true;
  bool _hovered = false;
  bool _pressed = false;
  Color _tint = ColorWhite;
};

}  // namespace mf
