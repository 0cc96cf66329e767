#pragma once
#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/ui/UITypes.hpp"

namespace mf {

class Canvas;
class CutoutOverlay;
class GameObject;
class Image;
class Label;
class LocalizeTextComponent;
class SkipTutorialHint;
class TutorialHand;
class World;

// What a tutorial stage shows: the screen dimmed but for a cut-out around what the stage
// is about, a short line of text, the hand, and (for stages that wait for neither a tap
// nor a booster) the area that moves on. The dim and the text never catch a touch, so
// taps reach the field and the buttons through them.
class TutorialOverlay : public Component {
public:
  // The overlay on a canvas of its own at `sortOrder` (above the play screen, below the
  // menus and the curtain); hidden.
  static TutorialOverlay& Create(World& world, int sortOrder);

  // Shows the stage's line (a localization term) and the dim with a hole over `hole`
  // (a screen rectangle, pixels, y down); none dims everything.
  void ShowStage(const std::string& term, std::optional<UIRect> hole, bool skipArea);
  // Moves the hole (the field's framing may still move while a stage shows).
  void SetHole(std::optional<UIRect> hole);
  void Hide();
  bool IsShown() const;
  // Off while another dim covers the screen (the booster hint): one dim, not two.
  void SetDimmed(bool dimmed);

  TutorialHand& Hand() const { return *_hand.Get(); }
  SkipTutorialHint& Skip() const { return *_skip.Get(); }
  bool SkipShown() const;
  const CutoutOverlay& Dim() const { return *_dim.Get(); }
  // The screen rectangle of the hole; none when the stage dims everything.
  std::optional<UIRect> Hole() const { return _hole; }
  const std::string& Term() const { return _term; }
  std::string Text() const;
  Canvas& GetCanvas() const;

private:
  void PlaceText();

  ObjectRef<CutoutOverlay> _dim;
  ObjectRef<GameObject> _textPanel;
  ObjectRef<Label> _label;
  ObjectRef<LocalizeTextComponent> _localized;
  ObjectRef<TutorialHand> _hand;
  ObjectRef<SkipTutorialHint> _skip;
  ObjectRef<Label> _skipLabel;
  std::optional<UIRect> _hole;
  std::string _term;
};

}  // namespace mf
