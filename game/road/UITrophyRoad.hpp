#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/ObjectRef.hpp"
#include "engine/tween/Sequence.hpp"
#include "game/content/FadeWithScaleConfiguration.hpp"
#include "game/uikit/TweenAnimatedUIElement.hpp"

namespace mf {

class CanvasGroup;
class GameObject;
class RoadLevelState;
struct TrophyRoadDesign;

// The strip of points on the start screen that shows the player's place in a repeating
// cycle of levels: passed points complete, the point to play current, the rest next, and a
// trophy closing each cycle. Each showing animates the step just taken, once.
class UITrophyRoad : public TweenAnimatedUIElement {
public:
  void SetRoadPoints(std::vector<RoadLevelState*> points);
  void SetUniqueRoadPoint(RoadLevelState* point);
  void SetConfigurations(const TrophyRoadDesign& design);
  // The saved level index.
  std::function<int32_t()> LevelIndex;

  // Ordinary points + 1, the size of a cycle.
  int Length() const { return RoadPoints() + 1; }
  int RoadPoints() const { return static_cast<int>(_roadPoints.size()); }
  // The point of the level to play: LevelIndex mod the cycle, a damaged negative index as 0.
  int CurrentIndex() const;

  void Show() override;
  void Hide() override;

  bool Animating() const { return _sequence.IsActive(); }

  // [SECTION] Default look: a row of `points` discs and a trophy under `parent`.
  static UITrophyRoad& Create(GameObject& parent, const TrophyRoadDesign& design, int points = 4);

protected:
  void OnDestroy() override { _sequence.Kill(); }

private:
  void Init();
  RoadLevelState* PointAt(int index) const;
  void Look(CanvasGroup* group, float alpha, const glm::vec3& scale) const;
  void Animate(CanvasGroup* group, const FadeWithScaleConfiguration& config);

  std::vector<ObjectRef<RoadLevelState>> _roadPoints;
  ObjectRef<RoadLevelState> _uniqueRoadPoint;
  FadeWithScaleConfiguration _previousPointCurrentFadeOut;
  FadeWithScaleConfiguration _previousPointCompleteFadeIn;
  FadeWithScaleConfiguration _currentPointNextFadeOut;
  FadeWithScaleConfiguration _currentPointCurrentFadeIn;
  bool _visible = false;
  Sequence _sequence;
};

}  // namespace mf
