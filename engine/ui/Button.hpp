#pragma once
#include "engine/core/Event.hpp"
#include "engine/ui/Selectable.hpp"

namespace mf {

// Raises OnClick when a press that began on it is released over it, while interactable.
class Button : public Selectable {
public:
  Event<> OnClick;

  void OnPointerClick(const PointerEventData&) override;
};

}  // namespace mf
