#pragma once
#include "engine/core/ObjectRef.hpp"
#include "game/uikit/UIElement.hpp"

namespace mf {

class GameObject;
class LocalizeTextComponent;

// A message on the start screen for a catalogue that has no level for the saved level
// index (every tutorial played and no regular levels): it tells the player instead of
// starting a level that does not exist. Stays hidden while there is a level to play.
class UILevelUnavailable : public UIElement {
public:
  void SetText(LocalizeTextComponent* text);
  LocalizeTextComponent* Text() const;

  void Show() override;

  // [SECTION] Default look: a wrapped message in the middle of `parent`.
  static UILevelUnavailable& Create(GameObject& parent);

private:
  ObjectRef<LocalizeTextComponent> _text;
};

}  // namespace mf
