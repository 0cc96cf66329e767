/*
 * Builds the tutorial objects of a scene and answers the levels' requests to start them. Build
 * puts this component and the staged tutorial on the overlay's object, joins them to the skip area
 * and registers the service. An act is created on the current level's object by InitAct and
 * started later by LaunchAct, while InitStaged hands the level to the staged tutorial. Levels
 * whose stages ended are kept by name in _completed.
 */
#include "game/tutorial/GameTutorials.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Log.hpp"
#include "game/flow/Level.hpp"
#include "game/services/Services.hpp"
#include "game/tutorial/NewTutorial.hpp"
#include "game/tutorial/SkipTutorialHint.hpp"
#include "game/tutorial/TutorialControls.hpp"
#include "game/tutorial/TutorialOverlay.hpp"
#include "game/tutorial/TutorialWoodenCoin.hpp"

namespace mf {

GameTutorials& GameTutorials::Build(World& world, int sortOrder) {
  TutorialOverlay& overlay = TutorialOverlay::Create(world, sortOrder);
  auto& tutorials = overlay.Owner().AddComponent<GameTutorials>();
  auto& staged = overlay.Owner().AddComponent<NewTutorial>();
  staged.SetOverlay(&overlay);
  overlay.Skip().SetTutorial(&staged);
  tutorials._staged = &staged;
  tutorials._overlay = &overlay;
  // ClearTutorial has already run when Ended is raised, but it keeps the level name, so the key
  // matches the object name that InitStaged looks up.
  tutorials._ended = staged.Ended.Subscribe([&tutorials, &staged] { tutorials._completed.insert(staged.LevelName()); });
  Services::Tutorial.Connect(tutorials, &tutorials);
  return tutorials;
}

void GameTutorials::InitAct(const std::string& act) {
  Level* level = Level::Current();
  // A second call on the same level keeps the act it already has.
  if (!level || level->GetComponent<TutorialAct>()) return;
  const TutorialActData& data = level->TutorialActSettings();
  TutorialAct* created = nullptr;
  if (act == TutorialActData::Controls) {
    auto& controls = level->Owner().AddComponent<TutorialControls>();
    controls.SetTimesHintShown(data.TimesHintShown);
    controls.SetDelay(data.Delay);
    created = &controls;
  } else if (act == TutorialActData::WoodenCoin) {
    auto& wood = level->Owner().AddComponent<TutorialWoodenCoin>();
    wood.SetDelayBeforeHand(data.DelayBeforeHand);
    created = &wood;
  } else {
    Log::Warning("tutorial: {} names the unknown act '{}'; it plays without one", level->Owner().Name(), act);
    return;
  }
  // The hints sit on the tutorial layer, under the staged tutorial's pictures.
  created->SetLayer(_overlay ? &_overlay->Owner() : nullptr);
  // Init comes last, so an act finds its settings and layer in place.
  created->Init();
}

// The act's name is ignored, as InitAct has already chosen the component.
void GameTutorials::LaunchAct(const std::string&) {
  if (Level* level = Level::Current())
    if (TutorialAct* act = level->GetComponent<TutorialAct>()) act->Launch();
}

bool GameTutorials::InitStaged() {
  Level* level = Level::Current();
  NewTutorial* staged = _staged.Get();
  if (!level || !staged || level->TutorialStages().empty()) return false;
  if (_completed.count(level->Owner().Name())) {
    level->EndTutorial();
    return false;
  }
  staged->InitTutorial(*level);
  return true;
}

}  // namespace mf
