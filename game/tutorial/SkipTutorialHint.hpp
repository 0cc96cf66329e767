#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/ui/PointerHandler.hpp"

namespace mf {

class NewTutorial;

// The area that moves a stage which waits for neither a tap on the field nor a booster on
// to the next: a press anywhere on it (pointer down) advances the tutorial.
class SkipTutorialHint : public Component, public PointerHandler {
public:
  void SetTutorial(NewTutorial* tutorial);
  void OnPointerDown(const PointerEventData&) override;
  bool CatchesRaycasts() const override { return true; }

private:
  ObjectRef<NewTutorial> _tutorial;
};

}  // namespace mf
