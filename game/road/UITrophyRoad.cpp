/*
 * Builds the strip for one cycle of levels and plays the change from the point just finished to
 * the one to play now. Create makes the objects and wires them while the root is inactive. Show
 * calls Init on the first showing after a Hide; Init gives the points their resting looks, then
 * queues the fades of the previous and the current point in _sequence. PointAt lets ordinary
 * points and the trophy share one index range, with the trophy last. LevelIndex has to be set
 * before Show, or the index counts as 0.
 */
#include "game/road/UITrophyRoad.hpp"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/road/RoadLevelState.hpp"
#include "game/road/TrophyRoadDesign.hpp"
#include "game/uikit/FadeAnimation.hpp"

namespace mf {

void UITrophyRoad::SetRoadPoints(std::vector<RoadLevelState*> points) {
  _roadPoints.assign(points.begin(), points.end());
}
void UITrophyRoad::SetUniqueRoadPoint(RoadLevelState* point) { _uniqueRoadPoint = point; }

void UITrophyRoad::SetConfigurations(const TrophyRoadDesign& design) {
  _previousPointCurrentFadeOut = design.PreviousPointCurrentFadeOut;
  _previousPointCompleteFadeIn = design.PreviousPointCompleteFadeIn;
  _currentPointNextFadeOut = design.CurrentPointNextFadeOut;
  _currentPointCurrentFadeIn = design.CurrentPointCurrentFadeIn;
}

int UITrophyRoad::CurrentIndex() const {
  // A damaged negative index counts as 0, the first point of the first cycle.
  const int64_t index = std::max<int64_t>(LevelIndex ? LevelIndex() : 0, 0);
  // With four points the cycle is 5 long: index 7 gives 2 and index 4 gives 4, the trophy.
  // Length() is at least 1 even without ordinary points, so the division cannot be by zero.
  return static_cast<int>(index % Length());
}

RoadLevelState* UITrophyRoad::PointAt(int index) const {
  if (index == RoadPoints()) return _uniqueRoadPoint.Get();
  return index >= 0 && index < RoadPoints() ? _roadPoints[static_cast<size_t>(index)].Get() : nullptr;
}

void UITrophyRoad::Show() {
  TweenAnimatedUIElement::Show();
  // A second Show while visible must not restart the step; only Hide clears the flag and lets Init
  // run again.
  if (_visible) return;
  Init();
  _visible = true;
}

void UITrophyRoad::Hide() {
  _visible = false;
  TweenAnimatedUIElement::Hide();
}

void UITrophyRoad::Look(CanvasGroup* group, float alpha, const glm::vec3& scale) const {
  if (!group) return;
  group->SetAlpha(alpha);
  group->GetTransform().SetLocalScale(scale);
}

void UITrophyRoad::Animate(CanvasGroup* group, const FadeWithScaleConfiguration& config) {
  if (!group) return;
  ObjectRef<CanvasGroup> ref = group;
  // The alpha fade starts from what the getter returns and not from the configuration, so Init
  // calls Look with the from values before it calls Animate.
  _sequence.Insert(config.Delay(), Tweens::To([ref] { return ref ? ref->Alpha() : 0.f; },
                                              [ref](float a) {
                                                if (ref) ref->SetAlpha(a);
                                              },
                                              config.ToAlpha(), config.Duration())
                                       .SetEase(config.Ease())
                                       .SetLink(*group));
  _sequence.Insert(config.Delay(),
                   Tweens::Scale(group->GetTransform(), config.ToScale(), config.Duration()).SetEase(config.Ease()));
}

void UITrophyRoad::Init() {
  _sequence.Kill();
  const int n = RoadPoints();
  const int k = CurrentIndex();
  // Runs to n inclusive, because index n is the trophy.
  for (int i = 0; i <= n; ++i) {
    RoadLevelState* point = PointAt(i);
    if (!point) continue;
    // Clears what an earlier showing left behind, as the same point may have been complete,
    // current or next then.
    for (CanvasGroup* look : {point->Complete(), point->Current(), point->Next()})
      if (look) look->SetAlpha(0.f);
    // With k = 2 and four points, points 0 and 1 rest as complete, 3 and the trophy as next, and
    // point 2 stays blank until its looks are set below.
    if (i < k) Look(point->Complete(), _previousPointCompleteFadeIn.ToAlpha(), _previousPointCompleteFadeIn.ToScale());
    // A waiting point rests at the from values of the fade that will later take its next look
    // away, so that fade begins without a jump.
    if (i > k) Look(point->Next(), _currentPointNextFadeOut.FromAlpha(), _currentPointNextFadeOut.FromScale());
  }
  // A new cycle begins at k = 0: the trophy closing the last one is the previous point.
  const int64_t index = LevelIndex ? LevelIndex() : 0;
  // With four points, index 5 gives k = 0 and the trophy at index 4 as previous. Index 0, or a
  // negative one, has no previous point, so only the current point animates.
  RoadLevelState* previous = k > 0 ? PointAt(k - 1) : (index > 0 ? PointAt(n) : nullptr);
  RoadLevelState* current = PointAt(k);

  _sequence = Sequence::Create();
  if (previous) {
    // Takes the previous point back to how it looked before the step, overriding the finished look
    // the loop gives it when k > 0; otherwise the complete fade would have nothing left to show.
    Look(previous->Complete(), _previousPointCompleteFadeIn.FromAlpha(), _previousPointCompleteFadeIn.FromScale());
    Look(previous->Current(), _previousPointCurrentFadeOut.FromAlpha(), _previousPointCurrentFadeOut.FromScale());
    Animate(previous->Current(), _previousPointCurrentFadeOut);
    Animate(previous->Complete(), _previousPointCompleteFadeIn);
  }
  if (current) {
    // The point at k begins with its next look showing and its current look at the start of its
    // fade, then the two cross over.
    Look(current->Current(), _currentPointCurrentFadeIn.FromAlpha(), _currentPointCurrentFadeIn.FromScale());
    Look(current->Next(), _currentPointNextFadeOut.FromAlpha(), _currentPointNextFadeOut.FromScale());
    Animate(current->Next(), _currentPointNextFadeOut);
    Animate(current->Current(), _currentPointCurrentFadeIn);
  }
  _sequence.SetLink(*this);
}

// [SECTION] Default look

namespace {
constexpr float PointSize = 96.f;
constexpr float Spacing = 150.f;

CanvasGroup& LookOf(GameObject& point, const char* name, const Color& color, const char* glyph) {
  World& world = point.GetWorld();
  GameObject& go = world.Create(name, &point.GetTransform());
  RectTransform::Of(go).Stretch();
  auto& group = go.AddComponent<CanvasGroup>();
  // The looks are decoration, so neither the group nor its image takes pointer input.
  group.SetBlocksRaycasts(false);
  auto& image = go.AddComponent<Image>();
  image.SetSprite(Sprite::Circle());
  image.SetColor(color);
  image.SetRaycastTarget(false);
  // A null or empty glyph makes a plain disc without a label object.
  if (glyph && *glyph) {
    GameObject& textGo = world.Create("Glyph", &go.GetTransform());
    RectTransform::Of(textGo).Stretch();
    auto& label = textGo.AddComponent<Label>();
    label.SetText(glyph);
    label.SetFont("Bold");
    label.SetFontSize(PointSize * 0.5f);
  }
  return group;
}
}  // namespace

UITrophyRoad& UITrophyRoad::Create(GameObject& parent, const TrophyRoadDesign& design, int points) {
  World& world = parent.GetWorld();
  GameObject& root = world.Create("UITrophyRoad", &parent.GetTransform());
  // Stays inactive until everything is wired, so the components do not come alive half configured;
  // the call near the end switches it on.
  root.SetActive(false);
  RectTransform& rect = RectTransform::Of(root);
  rect.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
  rect.SetAnchoredPosition({0.f, 770.f});  // above the level indicator
  rect.SetSizeDelta({Spacing * static_cast<float>(points + 1), PointSize * 1.6f});
  root.AddComponent<CanvasGroup>();

  // A thin line behind the points.
  GameObject& line = world.Create("Line", &root.GetTransform());
  RectTransform& lineRect = RectTransform::Of(line);
  lineRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // For four points the line is 600 long, exactly the distance between the centres of the first
  // point and the trophy.
  lineRect.SetSizeDelta({Spacing * static_cast<float>(points), 14.f});
  auto& lineImage = line.AddComponent<Image>();
  lineImage.SetColor({1.f, 1.f, 1.f, 0.45f});
  lineImage.SetRaycastTarget(false);

  std::vector<RoadLevelState*> states;
  RoadLevelState* unique = nullptr;
  // One pass more than there are ordinary points; the last one builds the trophy.
  for (int i = 0; i <= points; ++i) {
    const bool trophy = i == points;
    GameObject& point = world.Create(trophy ? "Trophy" : "Point " + std::to_string(i + 1), &root.GetTransform());
    RectTransform& pr = RectTransform::Of(point);
    pr.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // Centres the row on the root: four points and the trophy sit at x = -300, -150, 0, 150 and
    // 300.
    pr.SetAnchoredPosition({Spacing * (static_cast<float>(i) - static_cast<float>(points) * 0.5f), 0.f});
    const float size = trophy ? PointSize * 1.35f : PointSize;
    pr.SetSizeDelta({size, size});
    CanvasGroup& complete = LookOf(point, "Complete", {0.3f, 0.78f, 0.45f, 1.f}, "\u2713");
    CanvasGroup& current = LookOf(point, "Current", {1.f, 0.8f, 0.25f, 1.f}, trophy ? "\u2605" : "");
    CanvasGroup& next = LookOf(point, "Next", {0.75f, 0.8f, 0.88f, 1.f}, trophy ? "\u2605" : "");
    auto& state = point.AddComponent<RoadLevelState>();
    state.SetLooks(&complete, &current, &next);
    // The trophy is kept out of the list, since RoadPoints() counts only ordinary points and
    // PointAt finds the trophy just past them.
    if (trophy)
      unique = &state;
    else
      states.push_back(&state);
  }

  auto& fadeIn = root.AddComponent<FadeAnimation>();
  fadeIn.SetSetInitial(true);
  fadeIn.SetDuration(0.3f);
  auto& fadeOut = root.AddComponent<FadeAnimation>();
  fadeOut.SetTargetAlpha(0.f);
  fadeOut.SetDuration(0.2f);
  auto& road = root.AddComponent<UITrophyRoad>();
  road.SetRoadPoints(states);
  road.SetUniqueRoadPoint(unique);
  road.SetConfigurations(design);
  road.AddInAnimation(&fadeIn);
  road.AddOutAnimation(&fadeOut);
  // Equal to the fade-out's duration above, so a change to one calls for the same change to the
  // other.
  road.SetHideDelay(0.2f);
  root.SetActive(true);
  return road;
}

}  // namespace mf
