/*
 * Decides what title the coming level gets and in which colours. Each show weighs three sources: a
 * title fixed beforehand, the saved level index and the type of the level the catalogue returns
 * for it. The text goes through the localizer, either as literal words or as a number for its
 * term, and the matching text and back colours are applied with it. The Fix methods only record a
 * choice, so they have to be called before the show they are meant for.
 */
#include "game/ui/UILevelTitle.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelsContainer.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/localization/LocalizeWithFormatting.hpp"
#include "game/uikit/FadeAnimation.hpp"
#include "game/uikit/ScaleAnimation.hpp"

namespace mf {

void UILevelTitle::SetBack(Image* back) { _back = back; }
void UILevelTitle::SetTextFormat(LocalizeWithFormatting* text) { _textFormat = text; }
Image* UILevelTitle::Back() const { return _back.Get(); }
LocalizeWithFormatting* UILevelTitle::TextFormat() const { return _textFormat.Get(); }

// The latest Fix call wins, since all three share one mode field, and nothing here sets it back to
// none. The label itself changes only on the next show.
void UILevelTitle::FixNumber(int64_t number) {
  _fixed = Fixed::Number;
  _fixedNumber = number;
}
void UILevelTitle::FixName(std::string name) {
  _fixed = Fixed::Name;
  _fixedName = std::move(name);
}
void UILevelTitle::FixTutorial() { _fixed = Fixed::Tutorial; }

// Text and back are handled separately, so a title lacking one of them still colours the other.
void UILevelTitle::ApplyColors(const glm::vec4& text, const glm::vec4& back) {
  if (LocalizeWithFormatting* t = TextFormat()) t->ApplyColor(text);
  if (Image* b = Back()) b->SetColor(back);
}

void UILevelTitle::Show() {
  const PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  const GameManager* manager = GameManager::Instance.Get();
  const LevelsContainer* catalogue = manager ? manager->LevelsContainer() : nullptr;
  // Without progress or a catalogue no title can be chosen, so the old text stays and the
  // inherited show is not called.
  if (!progress || !catalogue) return;
  LocalizeWithFormatting* text = TextFormat();

  // A damaged negative index plays the first level, so it is titled as that one.
  const int64_t index = std::max<int64_t>(progress->LevelIndex(), 0);
  const auto tutorials = static_cast<int64_t>(catalogue->Tutorials().size());
  // With 3 tutorials, indices 0 to 2 count as tutorial levels and 3 is the first numbered one. A
  // fixed name or number skips the index test, even while the saved index is still among the
  // tutorials.
  if (_fixed == Fixed::Tutorial || (_fixed == Fixed::None && index < tutorials)) {
    if (text) {
      text->ApplyText(TutorialText);
      // The localizer is switched off once the literal text is in place; a later show of a typed
      // level switches it on again below.
      text->SetEnabled(false);
    }
    ApplyColors(_textColor, _backColor);
    return;
  }
  const LevelTemplate* level = catalogue->LevelFor(progress->LevelIndex());
  if (!level) return;  // nothing to play: the start screen says so instead

  if (level->LevelType != LevelType::None && text) text->SetEnabled(true);
  // The level type is tested before the fixed name and number, so a boss or bonus level shows its
  // own text even when one of those was set. Only the fixed tutorial title, handled above, comes
  // ahead of it.
  if (level->LevelType == LevelType::Boss || level->LevelType == LevelType::Bonus) {
    const bool boss = level->LevelType == LevelType::Boss;
    // Written as given: these texts are the designers' words, not terms to look up.
    if (text) text->ApplyText(boss ? _bossLevelText : _bonusLevelText);
    ApplyColors(boss ? _bossTextColor : _bonusTextColor, boss ? _bossBackColor : _bonusBackColor);
  } else if (_fixed == Fixed::Name) {
    if (text) text->ApplyText(_fixedName);
    ApplyColors(_textColor, _backColor);
  } else {
    // The number the player sees: tutorials are not counted, the road starts at its value.
    const int64_t number =
        _fixed == Fixed::Number ? _fixedNumber : index - tutorials + catalogue->TrophyRoadStartValue();
    // With 3 tutorials and a start value of 1, index 3 gives 3 - 3 + 1 = 1 and index 5 gives 3. A
    // fixed number is shown unchanged.
    if (text) text->UpdateValue({static_cast<float>(number)});
    ApplyColors(_textColor, _backColor);
  }
  // Called last, so the text and colours are final before the show animations begin.
  TweenAnimatedUIElement::Show();
}

// [SECTION] Default look

UILevelTitle& UILevelTitle::Create(GameObject& parent) {
  World& world = parent.GetWorld();
  GameObject& root = world.Create("UILevelTitle", &parent.GetTransform());
  root.SetActive(false);  // everything is set before it comes alive
  RectTransform& rect = RectTransform::Of(root);
  // Anchored to the middle of the top edge; the negative offset places the title 330 units below
  // it.
  rect.SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
  rect.SetAnchoredPosition({0.f, -330.f});
  rect.SetSizeDelta({560.f, 120.f});
  auto& back = root.AddComponent<Image>();
  back.SetSprite(Sprite::RoundedRect(60.f));
  back.SetRaycastTarget(false);
  root.AddComponent<CanvasGroup>();

  // The root already carries the back image, so the text gets a child of its own, stretched over
  // the same area.
  GameObject& textGo = world.Create("Text", &root.GetTransform());
  RectTransform::Of(textGo).Stretch();
  auto& label = textGo.AddComponent<Label>();
  label.SetFontSize(64.f);
  label.SetFont("Bold");
  auto& text = textGo.AddComponent<LocalizeWithFormatting>();
  text.SetUiLabel(&label);
  text.SetTerm("Level");

  auto& fade = root.AddComponent<FadeAnimation>();
  fade.SetSetInitial(true);
  // Scaling the root takes the child text along, so back and text pop as one.
  auto& pop = root.AddComponent<ScaleAnimation>();
  pop.SetFrom(true);
  auto& title = root.AddComponent<UILevelTitle>();
  title.SetBack(&back);
  title.SetTextFormat(&text);
  title.AddInAnimation(&fade);
  title.AddInAnimation(&pop);
  title.SetHideDelay(0.f);
  root.SetActive(true);  // comes alive with everything set; the UI manager hides it
  return title;
}

}  // namespace mf
