/*
 * Turns each press on the skip area into one ProgressStage call, or nothing without a tutorial.
 */
#include "game/tutorial/SkipTutorialHint.hpp"

#include "game/tutorial/NewTutorial.hpp"

namespace mf {

void SkipTutorialHint::SetTutorial(NewTutorial* tutorial) { _tutorial = tutorial; }

void SkipTutorialHint::OnPointerDown(const PointerEventData&) {
  if (NewTutorial* tutorial = _tutorial.Get()) tutorial->ProgressStage();
}

}  // namespace mf
