/*
 * Fills one goal row from a goal and its counts: picture, progress text, optional coin number and
 * completion mark. Each update first resets what an earlier goal may have left, then dresses the
 * row by goal type, and last starts the completion tweens if the counts are equal. The goals panel
 * calls it both when it builds its rows and on each progress update, so one entry may serve
 * different goals over time. Missing widgets are skipped, and missing settings fall back to
 * defaults or leave the picture as it was.
 */
#include "game/ui/UIGoalEntry.hpp"

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/LevelGoal.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/content/TemplatesCollection.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/ui/UISpriteResolver.hpp"

namespace mf {

void UIGoalEntry::SetImage(Image* image) { _image = image; }
void UIGoalEntry::SetCompleteCg(CanvasGroup* group) { _completeCg = group; }
void UIGoalEntry::SetText(Label* label) { _text = label; }
void UIGoalEntry::SetDenominationText(Label* label) { _denominationText = label; }
Image* UIGoalEntry::GetImage() const { return _image.Get(); }
CanvasGroup* UIGoalEntry::CompleteCg() const { return _completeCg.Get(); }
Label* UIGoalEntry::GetText() const { return _text.Get(); }
Label* UIGoalEntry::DenominationText() const { return _denominationText.Get(); }

namespace {
// The format is only known at run time, hence fmt::runtime and the catch: "{0}/{1}" with 3 and 10
// gives "3/10", while a format asking for {2} throws and takes the fallback.
std::string FormatProgress(const std::string& format, int done, int needed) {
  try {
    return fmt::format(fmt::runtime(format), done, needed);
  } catch (const fmt::format_error&) {
    // A broken format in the design data still shows the count.
    return fmt::format("{}/{}", done, needed);
  }
}
}  // namespace

// The text shows the goal's own amount, while completion is judged by neededAmount. The goals
// panel passes the goal's amount for both, which keeps the two in step.
void UIGoalEntry::UpdateState(const LevelGoal& goal, int completeAmount, int neededAmount) {
  Label* denomination = _denominationText.Get();
  Image* image = _image.Get();
  // Number and tint are reset first because only evolution goals set them below; otherwise a
  // reused row would keep those of its previous goal.
  if (denomination) denomination->SetEnabled(false);
  if (image) image->SetColor(_defaultColor);

  if (Label* text = _text.Get()) text->SetText(FormatProgress(_textFormat, completeAmount, goal.Amount()));
  const SettingsFacade* settings = SettingsFacade::Instance();
  const TemplatesCollection* templates = settings ? &settings->TemplatesCollection() : nullptr;
  if (image) {
    switch (goal.Type) {
      case GoalType::Evolution:
        // Without a target coin the universal sprite stands in, and the block after the switch is
        // skipped, so such a row has no number and keeps the default colour.
        image->SetSprite(goal.EvolutionTarget ? UISpriteResolver::Resolve(goal.EvolutionTarget->GoalSprite())
                                              : _universalSprite);
        break;
      case GoalType::IceDestruction:
        if (templates) image->SetSprite(UISpriteResolver::Resolve(templates->IceGoalSprite()));
        break;
      case GoalType::UniqueCoinDestruction:
        if (goal.UniqueCoinTarget) image->SetSprite(UISpriteResolver::Resolve(goal.UniqueCoinTarget->GoalSprite()));
        break;
      case GoalType::LockDestruction:
        if (templates) image->SetSprite(UISpriteResolver::Resolve(templates->LockedGoalSprite()));
        break;
      case GoalType::BarrelDestruction:
        if (templates) image->SetSprite(UISpriteResolver::Resolve(templates->BarrelGoalSprite()));
        break;
    }
  }
  if (goal.Type == GoalType::Evolution && goal.EvolutionTarget) {
    const CoinData& target = *goal.EvolutionTarget;
    // Without settings, a default-constructed GameplaySettings supplies the increment.
    int increment = (settings ? settings->GameplaySettings() : GameplaySettings()).CoinIncrementEachLoop();
    // Completed loops of the level list raise every displayed denomination.
    PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
    const int loop = progress ? progress->LoopCycle() : 0;
    if (denomination) {
      denomination->SetEnabled(true);
      denomination->SetText(std::to_string(DisplayedDenomination(target, loop, increment)));
      denomination->SetColor(target.DenominationColorForGoal());
    }
    // Replaces the default colour set at the top, so this has to come after that reset.
    if (image) image->SetColor(target.GoalSpriteColor());
  }

  CanvasGroup* mark = _completeCg.Get();
  if (mark) mark->SetAlpha(0.f);
  // At 9 of 10 the update ends here with the mark hidden; at 10 of 10 it goes on to the bounce and
  // the fade, which starts from the alpha of 0 just set.
  if (completeAmount != neededAmount) return;
  static const GoalsJuice noJuice;
  const GoalsJuice& juice = settings ? settings->JuiceSettings().Goals() : noJuice;
  if (image) {
    const BounceConfiguration& b = juice.GoalCompleteBounce();
    // The earlier bounce is stopped first, since two punches would both write the same scale.
    _completeBounce.Kill();
    _completeBounce = Tweens::PunchScale(image->GetTransform(), b.Punch(), b.Duration(), b.Vibrato(), b.Elasticity());
  }
  if (mark) {
    const FadeConfiguration& fade = juice.CompleteMarkFadeIn();
    // The callbacks hold an ObjectRef and test it on each call, because the group may be destroyed
    // while the fade is still running.
    ObjectRef<CanvasGroup> target = mark;
    _completeFade.Kill();
    _completeFade = Tweens::To([target] { return target ? target->Alpha() : 0.f; },
                               [target](float a) {
                                 if (target) target->SetAlpha(a);
                               },
                               static_cast<float>(fade.TargetAlpha()), fade.Duration());
    _completeFade.SetLink(mark->Owner());
    // An empty curve is not passed on, so the tween keeps the easing it already has.
    if (!fade.Curve().Empty()) _completeFade.SetCurve(fade.Curve());
  }
}

}  // namespace mf
