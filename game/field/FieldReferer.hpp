#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/field/FieldSlot.hpp"

namespace mf {

// Sits on the object that carries a slot's tap collider, so that a ray-cast hit finds
// its slot.
class FieldReferer : public Component {
public:
  explicit FieldReferer(FieldSlot* slot = nullptr) : _fieldSlot(slot) {}
  FieldSlot* GetFieldSlot() const { return _fieldSlot.Get(); }
  void SetFieldSlot(FieldSlot* slot) { _fieldSlot = slot; }

private:
  ObjectRef<FieldSlot> _fieldSlot;
};

}  // namespace mf
