#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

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

private:
  ObjectRef<Image> _image;
};

}  // namespace mf
