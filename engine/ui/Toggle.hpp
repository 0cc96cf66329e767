#pragma once
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/ui/Selectable.hpp"

namespace mf {

class Graphic;

// An on/off switch: a click flips it; the check mark graphic is drawn only while on.
class Toggle : public Selectable {
public:
  Event<bool> OnValueChanged;

  bool IsOn() const { return _isOn; }
  // Raises OnValueChanged when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  Graphic* Checkmark() const { return _checkmark.Get(); }
  void SetCheckmark(Graphic* g);

  void OnPointerClick(const PointerEventData&) override;

private:
  void ShowCheckmark();
  bool _isOn = false;
  ObjectRef<Graphic> _checkmark;
};

}  // namespace mf
