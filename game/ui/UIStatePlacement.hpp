#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "game/uikit/UIState.hpp"

namespace mf {

class RectTransform;

// Moves its element to a place of its own in some UI states, and back to where it was
// authored in every other: one coin counter sits under the moves in play and at the top
// of the menus, where the win screen's coins fly to it.
class UIStatePlacement : public Component {
public:
  struct Place {
    UIState State = UIState::Start;
    glm::vec2 Anchor{0.5f};  // anchors and pivot both
    glm::vec2 Position{0.f};
  };

  void SetPlaces(std::vector<Place> places) { _places = std::move(places); }
  // Places the element for `state` at once.
  void Apply(UIState state);

protected:
  // Before the first update: remembers the authored place and follows the UI manager's
  // states. The manager must exist by then (the scene builds it first).
  void Start() override;

private:
  std::vector<Place> _places;
  glm::vec2 _anchorMin{0.5f}, _anchorMax{0.5f}, _pivot{0.5f}, _position{0.f};
  bool _authoredTaken = false;
  Subscription _states;
};

}  // namespace mf
