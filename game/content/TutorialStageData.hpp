#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "game/content/BoosterType.hpp"

namespace mf {

class JsonReader;

// One stage of a tutorial level as its file describes it: the line of text, what the hand
// points at (a slot, a booster button or nothing), the cut-out in the dimmed screen, the two
// delays and how the stage advances. Slots are grid coordinates [column, row].
struct TutorialStageData {
  std::string Text;  // localization term
  bool HasSlot = false;
  glm::ivec2 Slot{0};
  // A booster stage: grants a use, unlocks the button, points at it and holds the field.
  bool Booster = false;
  mf::BoosterType BoosterType = mf::BoosterType::None;
  bool DisableHand = false;
  // The screen stays clear around these slots; empty: around the target (slot or button).
  std::vector<glm::ivec2> CutOut;
  bool NoCutOut = false;  // "CutOut": false dims everything
  float CutOutPadding = 24.f;  // canvas units around the framed slots or button
  float StageDelay = 0.4f;
  float EnableControlsDelay = 0.3f;
  bool AwaitTap = false;
  bool LockControls = false;
  // Advances only when a booster is selected or used (no skip area): the stage after a
  // booster stage that shows where to use it.
  bool AwaitBooster = false;

  // Checks what a stage can check alone; the level checks the slots against its field.
  static TutorialStageData FromJson(const JsonReader& r);
};

}  // namespace mf
