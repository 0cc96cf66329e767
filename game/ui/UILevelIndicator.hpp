#pragma once
#include "engine/core/ObjectRef.hpp"
#include "game/uikit/TweenAnimatedUIElement.hpp"

namespace mf {

class GameObject;
class LocalizeWithFormatting;

// The saved level index counted from 1, tutorial levels included; refreshed on every show.
class UILevelIndicator : public TweenAnimatedUIElement {
public:
  // A localized term with one placeholder for the number.
  void SetText(LocalizeWithFormatting* text);
  LocalizeWithFormatting* Text() const;

  void Show() override;

  // [SECTION] Default look: the text above the play button of the start screen.
  static UILevelIndicator& Create(GameObject& parent);

private:
  ObjectRef<LocalizeWithFormatting> _text;
};

}  // namespace mf
