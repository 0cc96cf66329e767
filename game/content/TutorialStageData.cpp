/*
 * Turns one JSON object into a tutorial stage and refuses combinations that contradict each other.
 * Fields are read in an order that lets each cross-check see the values it depends on: Slot before
 * Booster, and both before the tap and lock rules. Optional fields fall back to the defaults of
 * the struct.
 */
#include "game/content/TutorialStageData.hpp"

#include <cmath>

#include "engine/platform/JsonReader.hpp"
#include "game/content/EnumReaders.hpp"

namespace mf {

namespace {

// Reads the pair as floats so that a fraction is refused instead of cut off: [3, -2] passes, [2.5,
// 1] fails. The limit of 1e6 keeps the casts to int in range and the whole numbers exact in a
// float.
glm::ivec2 ReadCell(const JsonReader& r) {
  const glm::vec2 at = r.As<glm::vec2>();
  if (at.x != std::floor(at.x) || at.y != std::floor(at.y) || std::abs(at.x) > 1e6f || std::abs(at.y) > 1e6f)
    r.Fail("the coordinates [x, y] of a cell of the grid");
  return {static_cast<int>(at.x), static_cast<int>(at.y)};
}

}  // namespace

TutorialStageData TutorialStageData::FromJson(const JsonReader& r) {
  r.ExpectObject();
  TutorialStageData stage;
  stage.Text = r.Required<std::string>("Text");
  if (stage.Text.empty()) r.Fail("Text", "the localization term of the stage's line");
  if (auto slot = r.Find("Slot")) {
    stage.HasSlot = true;
    stage.Slot = ReadCell(*slot);
  }
  if (r.Has("Booster")) {
    stage.Booster = true;
    stage.BoosterType = r.Required<mf::BoosterType>("Booster");
    // None is also the value of a stage without a booster, so naming it explicitly is an error.
    if (stage.BoosterType == mf::BoosterType::None) r.Fail("Booster", "a booster: Booster_1, Booster_2 or Booster_3");
    if (stage.HasSlot) r.Fail("Booster", "either Slot or Booster as the target, not both");
  }
  stage.DisableHand = r.Bool("DisableHand", stage.DisableHand);
  if (auto cut = r.Find("CutOut")) {
    // Only false is accepted as a boolean. An empty array leaves the same state as a missing
    // field: no cells and NoCutOut still false.
    if (cut->Json().is_boolean()) {
      if (cut->As<bool>()) cut->Fail("false (no cut-out) or an array of cells [x, y]");
      stage.NoCutOut = true;
    } else {
      for (const JsonReader& cell : cut->Elements()) stage.CutOut.push_back(ReadCell(cell));
    }
  }
  stage.CutOutPadding = r.Float("CutOutPadding", stage.CutOutPadding);
  if (!(stage.CutOutPadding >= 0.f && stage.CutOutPadding <= 400.f))
    r.Fail("CutOutPadding", "a margin from 0 to 400 canvas units");
  stage.StageDelay = r.Float("StageDelay", stage.StageDelay);
  if (!(stage.StageDelay >= 0.f && stage.StageDelay <= 60.f)) r.Fail("StageDelay", "a delay from 0 to 60 seconds");
  stage.EnableControlsDelay = r.Float("EnableControlsDelay", stage.EnableControlsDelay);
  if (!(stage.EnableControlsDelay >= 0.f && stage.EnableControlsDelay <= 60.f))
    r.Fail("EnableControlsDelay", "a delay from 0 to 60 seconds");
  stage.AwaitTap = r.Bool("AwaitTap", stage.AwaitTap);
  stage.LockControls = r.Bool("LockControls", stage.LockControls);
  // Needs both conditions: AwaitTap without a Slot still fails here.
  if (stage.LockControls && !(stage.AwaitTap && stage.HasSlot))
    r.Fail("LockControls", "false unless the stage awaits a tap (AwaitTap) on a Slot target");
  if (stage.AwaitTap && stage.Booster) r.Fail("AwaitTap", "false on a booster stage (the field takes no taps there)");
  stage.AwaitBooster = r.Bool("AwaitBooster", stage.AwaitBooster);
  // AwaitBooster does not require Booster on the same stage; it only excludes AwaitTap.
  if (stage.AwaitBooster && stage.AwaitTap) r.Fail("AwaitBooster", "false on a stage that awaits a tap (AwaitTap)");
  r.RejectUnknownFields();
  return stage;
}

}  // namespace mf
