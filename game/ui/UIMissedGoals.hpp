#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class Level;

// A row on the lose screen naming the goals the level left open: each one's picture with
// the count reached and the count needed, so the player sees what was missing.
class UIMissedGoals : public Component {
public:
  // Rebuilds the row for the level's open goals; empty (and inactive) without a level.
  void ShowFor(const Level* level);
  int Shown() const { return _shown; }

  // [SECTION] Default look: a title and the row, centred in `parent`.
  static UIMissedGoals& Create(GameObject& parent);

private:
  ObjectRef<GameObject> _row;
  int _shown = 0;
};

}  // namespace mf
