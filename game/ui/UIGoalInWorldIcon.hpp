#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/tween/Ease.hpp"

namespace mf {

class GameObject;
class Image;
struct LevelGoal;

// The small goal picture that flies beside a goal trail to the goals panel. The field
// creates it under the UI manager's CommonNeedsCanvas and moves it; this only dresses it.
class UIGoalInWorldIcon : public Component {
public:
  // When never set, the Image on the icon's own object.
  void SetImage(Image* image);
  Image* GetImage() const;

  // White, then the goal's picture (and for evolution goals its tint).
  void Initialize(const LevelGoal& goal);

  // The name content uses for the icon's template (TemplatesCollection.UIGoalInWorldIcon).
  static constexpr const char* TemplateName = "UIGoalInWorldIcon";
  // Registers the default icon builder: a round picture of 96 canvas units.
  static void RegisterTemplate();
  // Creates an icon under the UI manager's CommonNeedsCanvas, dressed for the goal, and
  // flies it between two screen points; it removes itself on arrival. Null without a
  // canvas to fly on.
  static GameObject* Launch(const LevelGoal& goal, glm::vec2 fromScreen, glm::vec2 toScreen, float duration, Ease ease);

private:
  ObjectRef<Image> _image;
};

}  // namespace mf
