#pragma once
#include <set>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/services/TutorialService.hpp"

namespace mf {

class GameObject;
class NewTutorial;
class TutorialAct;
class TutorialOverlay;
class World;

// The tutorials of the game scene: the staged tutorial with its overlay and the per-level
// acts, reached by the levels through Services::Tutorial.
class GameTutorials : public Component, public TutorialService {
public:
  // The overlay's canvas sits at `sortOrder`; connects the service slot.
  static GameTutorials& Build(World& world, int sortOrder);

  NewTutorial* Staged() const { return _staged.Get(); }
  TutorialOverlay* Overlay() const { return _overlay.Get(); }

  // The current level's act: created from its settings, on the level's object.
  void InitAct(const std::string& act) override;
  void LaunchAct(const std::string& act) override;
  // The current level's stages; false when it has none, or when the player has been
  // through them in this run (a retry plays without them: nothing is read twice).
  bool InitStaged() override;

private:
  ObjectRef<NewTutorial> _staged;
  ObjectRef<TutorialOverlay> _overlay;
  std::set<std::string> _completed;  // levels whose stages were all passed in this run
  Subscription _ended;
};

}  // namespace mf
