#pragma once
#include <functional>
#include <glm/vec4.hpp>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Sprite.hpp"

namespace mf {

class CanvasGroup;
class Image;
class Label;
struct LevelGoal;

// One row of the goals panel: the goal's picture, "done / needed", the target coin's number
// for evolution goals, and a check mark that fades in with a bounce on completion.
class UIGoalEntry : public Component {
public:
  // [SECTION] Design-time values
  void SetImage(Image* image);
  void SetCompleteCg(CanvasGroup* group);
  void SetText(Label* label);
  // Two placeholders: {0} = done, {1} = needed.
  void SetTextFormat(std::string format) { _textFormat = std::move(format); }
  void SetUniversalSprite(Sprite sprite) { _universalSprite = std::move(sprite); }
  void SetDenominationText(Label* label);
  void SetDefaultColor(const glm::vec4& color) { _defaultColor = color; }

  Image* GetImage() const;
  CanvasGroup* CompleteCg() const;
  Label* GetText() const;
  Label* DenominationText() const;

  void UpdateState(const LevelGoal& goal, int completeAmount, int neededAmount);

  Tween CompleteBounce() const { return _completeBounce; }
  Tween CompleteFade() const { return _completeFade; }

private:
  ObjectRef<Image> _image;
  ObjectRef<CanvasGroup> _completeCg;
  ObjectRef<Label> _text;
  std::string _textFormat = "{0}/{1}";
  Sprite _universalSprite;
  ObjectRef<Label> _denominationText;
  glm::vec4 _defaultColor{1.f};
  Tween _completeBounce;
  Tween _completeFade;
};

}  // namespace mf
