#include "game/ui/UIGoals.hpp"

#include <optional>

#include "engine/core/GameObject.hpp"
#include "engine/core/Templates.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/content/LevelGoal.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/services/Services.hpp"
#include "game/ui/GoalTrailVfx.hpp"
#include "game/ui/UIGoalEntry.hpp"
#include "game/ui/UIGoalInWorldIcon.hpp"
#include "game/uikit/UIManager.hpp"

namespace mf {

void UIGoals::SetButton(Button* button) {
  _button = button;
  _buttonClick.Reset();
  // The button only covers the panel so that touches on it do not reach the field.
  if (button) _buttonClick = button->OnClick.Subscribe([] {});
}

void UIGoals::Show() {
  // The saved flag ReachedGoalsTutorial; without a progress manager it reads as its
  // default, on.
  PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  if (progress && !progress->ReachedGoalsTutorial()) return;  // keeps the previous rows
  if (Level* level = Level::Current()) {
    SetUpRows(*level);
    _initialized = true;
  }
  TweenAnimatedUIElement::Show();
}

void UIGoals::Hide() {
  _initialized = false;
  TweenAnimatedUIElement::Hide();
}

void UIGoals::SetUpRows(const Level& level) {
  const std::vector<LevelGoal>& goals = level.Goals();
  _goalsToUIEntries.clear();
  for (size_t i = 0; i < _uiGoalEntries.size(); ++i) {
    UIGoalEntry* entry = _uiGoalEntries[i].Get();
    if (!entry) continue;
    if (i < goals.size()) {
      const LevelGoal& goal = goals[i];
      _goalsToUIEntries.emplace_back(&goal, entry);
      entry->Owner().SetActive(true);
      // A fresh level shows 0 done; a panel shown again during play keeps the real count.
      entry->UpdateState(goal, level.GoalProgress(goal), goal.Amount());
    } else {
      entry->Owner().SetActive(false);
    }
  }
}

UIGoalEntry* UIGoals::EntryOf(const LevelGoal& goal) const {
  for (auto& [g, entry] : _goalsToUIEntries)
    if (g == &goal) return entry.Get();
  return nullptr;
}

void UIGoals::UpdateProgress(const LevelGoal& levelGoal, int completeAmount) {
  UIGoalEntry* entry = EntryOf(levelGoal);
  if (!entry) return;
  entry->UpdateState(levelGoal, completeAmount, levelGoal.Amount());
  Transform& t = GetTransform();
  t.SetLocalScale(glm::vec3(1.f));
  if (_bounceTween.IsActive()) _bounceTween.Kill();
  const BounceConfiguration& b = _bounceConfiguration;
  _bounceTween = Tweens::PunchScale(t, b.Punch(), b.Duration(), b.Vibrato(), b.Elasticity());
}

glm::vec2 UIGoals::GoalPosition(const LevelGoal& goal) {
  GameObject& target = EntryOf(goal) ? EntryOf(goal)->Owner() : Owner();
  return RectTransform::Of(target).ScreenPosition();
}

namespace {
// The goals panel of the UI manager as the trails' target, for as long as the process runs.
class PanelTrails : public GoalTrailService {
public:
  std::optional<glm::vec2> GoalPosition(const LevelGoal& goal) override {
    if (UIManager* ui = UIManager::Instance.Get())
      if (UIGoals* goals = ui->TryElementByType<UIGoals>()) return goals->GoalPosition(goal);
    return std::nullopt;
  }
  void ColorTrail(GameObject& trail, const LevelGoal& goal) override {
    if (GoalTrailVfx* vfx = trail.GetComponent<GoalTrailVfx>()) vfx->UpdateMaterialColor(goal);
  }
  void LaunchIcon(const LevelGoal& goal, glm::vec2 from, glm::vec2 to, float, float duration, Ease ease) override {
    UIGoalInWorldIcon::Launch(goal, from, to, duration, ease);
  }
};
}  // namespace

void UIGoals::ConnectTrails() {
  if (!Templates::Has(GoalTrailVfx::TemplateName)) GoalTrailVfx::RegisterTemplate();
  if (!Templates::Has(UIGoalInWorldIcon::TemplateName)) UIGoalInWorldIcon::RegisterTemplate();
  static PanelTrails trails;
  Services::GoalTrails.Connect(trails);
}

}  // namespace mf
