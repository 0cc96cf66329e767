/*
 * Builds a booster button and keeps its look in step with the saved uses, the coins and the
 * panel's selection. Create assembles the parts under an inactive root, hands them to the setters
 * and calls SetLocked, which asks for the first refresh. A refresh goes through
 * UpdateBooster(int), which chooses between badge and price and decides whether the main button or
 * the one over it answers a press. The selection is polled in LateUpdate, but a change of coins or
 * uses shows only once a refresh is asked for.
 */
#include "game/ui/BoosterButton.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/common/TransformExtensions.hpp"
#include "game/content/BoosterData.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/localization/LocalizeWithFormatting.hpp"
#include "game/presentation/PlayScreenLayout.hpp"
#include "game/ui/ProceduralSprites.hpp"
#include "game/ui/UIBoosters.hpp"
#include "game/ui/UISpriteResolver.hpp"

namespace mf {

namespace {
constexpr float PriceBounceDuration = 0.3f;  // when no settings are loaded

int32_t SavedUses(const PlayerProgressManager& progress, BoosterType type) {
  switch (type) {
    case BoosterType::Booster_1: return progress.Booster1Uses();
    case BoosterType::Booster_2: return progress.Booster2Uses();
    case BoosterType::Booster_3: return progress.Booster3Uses();
    default: return 0;
  }
}
}  // namespace

void BoosterButton::SetImages(std::vector<ObjectRef<Image>> images) { _images = std::move(images); }
void BoosterButton::SetIcon(Image* icon) { _icon = icon; }
void BoosterButton::SetSelectionRing(GameObject* ring) { _selectionRing = ring; }

void BoosterButton::SetUsesText(Label* label, GameObject* badge) {
  _usesText = label;
  _usesBadge = badge;
}

void BoosterButton::SetPriceText(Label* label, Image* icon, GameObject* pill) {
  _priceText = label;
  _priceIcon = icon;
  _pricePill = pill;
  // The colour is taken once, because a bounce repaints this label: a second reading in mid-flash
  // would keep a warning tint as the colour to return to.
  if (label && !_initColorTaken) {
    _initPriceTextColor = label->GetColor();
    _initColorTaken = true;
  }
}

void BoosterButton::SetButtons(Button* main, Button* notEnoughMoney) {
  _thisButton = main;
  _notEnoughMoneyButton = notEnoughMoney;
  Listen();
}

void BoosterButton::SetLockedBlock(CanvasGroup* cover, LocalizeWithFormatting* levelRequiredText) {
  _lockedBlockCg = cover;
  _lockedLevelRequiredText = levelRequiredText;
}

void BoosterButton::Start() {
  if (Label* price = PriceText(); price && !_initColorTaken) {
    _initPriceTextColor = price->GetColor();
    _initColorTaken = true;
  }
  Listen();
}

// Drops the old subscription first, so SetButtons and Start can both call this and one press still
// starts one bounce.
void BoosterButton::Listen() {
  _notEnoughClick.Reset();
  if (Button* button = _notEnoughMoneyButton.Get())
    _notEnoughClick = button->OnClick.Subscribe([this] { OnNotEnoughButtonClick(); });
}

void BoosterButton::LateUpdate() {
  const UIBoosters* panel = UIBoosters::Instance.Get();
  // Without the None check, a button that has no type would count as selected whenever the panel's
  // selection is None.
  const bool selected = panel && _boosterType != mf::BoosterType::None && panel->SelectedBooster() == _boosterType;
  // Leaving early when nothing changed also keeps this from overwriting, frame after frame, the
  // scale that PlayAddedAnimation is tweening on the same transform.
  if (selected == _selected) return;
  _selected = selected;
  if (GameObject* ring = _selectionRing.Get()) ring->SetActive(selected);
  // The chosen booster stands a little proud of the row.
  GetTransform().SetLocalScale(glm::vec3(selected ? 1.08f : 1.f));
}

void BoosterButton::OnDestroy() {
  _notEnoughClick.Reset();
  // Both sequences write to this button's parts, so they are stopped along with it.
  _priceBounceSq.Kill();
  _addedSq.Kill();
}

void BoosterButton::SetLocked(bool value, int unlockLevelNumber) {
  // Stored before the refresh below, because UpdateBooster(int) reads it to decide whether the
  // badge or the pill may show.
  _locked = value;
  _unlockLevelNumber = unlockLevelNumber;
  if (CanvasGroup* cover = LockedBlockCg()) {
    cover->SetAlpha(value ? 1.f : 0.f);
    // Alpha alone would leave an invisible cover that still takes the presses meant for the
    // button, so raycasts are switched with it.
    cover->SetBlocksRaycasts(value);
    cover->SetInteractable(value);
  }
  for (auto& ref : _images)
    if (Image* image = ref.Get()) image->SetEnabled(!value);
  if (LocalizeWithFormatting* text = _lockedLevelRequiredText.Get())
    text->UpdateValue({static_cast<float>(unlockLevelNumber)});
  // The badge and the price belong to the booster's picture: hidden under the cover.
  if (value) {
    if (GameObject* badge = _usesBadge.Get()) badge->SetActive(false);
    if (GameObject* pill = _pricePill.Get()) pill->SetActive(false);
  } else {
    // Which of the badge and the pill comes back depends on the uses and the price, so unlocking
    // runs a refresh instead of showing both.
    UpdateBoosterUses();
  }
}

void BoosterButton::UpdateBooster(const BoosterData* data) {
  // Only the pointer is kept, so the data must outlive its use here. Null is accepted: the icon
  // stays as it was and the price counts as 0.
  _boosterData = data;
  if (Image* icon = _icon.Get(); icon && data && data->Icon()) icon->SetSprite(UISpriteResolver::Resolve(data->Icon()));
  UpdateBoosterUses();
}

void BoosterButton::UpdateBoosterUses() {
  const PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  // With no progress manager, or a type other than the three boosters, the last look stays as it
  // is.
  if (!progress) return;
  switch (_boosterType) {
    case BoosterType::Booster_1:
    case BoosterType::Booster_2:
    case BoosterType::Booster_3: UpdateBooster(SavedUses(*progress, _boosterType)); break;
    default: break;
  }
}

void BoosterButton::UpdateBooster(int usesLeft) {
  const PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  // With 2 uses left the price is 0, so the badge shows 2 and the pill is hidden. With no uses and
  // a purchase price of 100 the pill shows 100, and 80 coins then make it unaffordable. No uses
  // and no price above 0 leaves the badge up, showing 0. While locked, neither appears.
  const int32_t price = usesLeft <= 0 && _boosterData ? _boosterData->PurchasePrice() : 0;
  const bool showPrice = price > 0;
  _shownUses = usesLeft > 0 ? usesLeft : 0;
  _shownPrice = price;
  if (Label* uses = UsesText()) uses->SetText(std::to_string(usesLeft > 0 ? usesLeft : 0));
  if (Label* priceText = PriceText()) priceText->SetText(std::to_string(price));
  if (GameObject* badge = _usesBadge.Get()) badge->SetActive(!showPrice && !_locked);
  if (GameObject* pill = _pricePill.Get()) pill->SetActive(showPrice && !_locked);
  if (Image* icon = PriceIcon()) icon->SetEnabled(showPrice);

  const bool unaffordable = progress && progress->Coins() < price;
  _affordable = !unaffordable;
  Button* main = MainButton();
  if (main) main->SetInteractable(!unaffordable);
  // The reverse of the main button. It lies on top, so it must stop taking raycasts once the
  // player can pay, or it would swallow the presses meant for the button below.
  if (Button* notEnough = NotEnoughMoneyButton()) {
    notEnough->SetInteractable(unaffordable);
    notEnough->SetRaycastTarget(unaffordable);
  }
  // The main button's target graphic is just the back, so its normal or disabled colour is carried
  // to the icon and the other listed pictures here.
  const Color tint = main ? (unaffordable ? main->Colors().Disabled : main->Colors().Normal) : ColorWhite;
  for (auto& ref : _images)
    if (Image* image = ref.Get()) image->SetTint(tint);
}

void BoosterButton::OnNotEnoughButtonClick() {
  ++_priceBounces;
  Label* price = PriceText();
  if (!price) return;
  // A press during a bounce starts it afresh: the scale returns to 1 so that swells cannot pile
  // up, while the colour goes on from whatever tint is showing.
  _priceBounceSq.Kill();
  Transform& t = price->GetTransform();
  t.SetLocalScale(glm::vec3(1.f));
  const SettingsFacade* settings = SettingsFacade::Instance();
  const float duration = settings ? settings->JuiceSettings().Misc().BoosterPriceBounceDuration() : PriceBounceDuration;
  const Color warn = settings ? settings->JuiceSettings().Misc().BoosterPriceBounceColor() : Color(0.95f, 0.3f, 0.3f, 1.f);
  AnimationCurve curve = settings ? settings->JuiceSettings().Misc().BoosterPriceBounceCurve() : AnimationCurve();
  // The built-in curve stands in when no settings are loaded or theirs has no keys. It goes from 1
  // up to 1.3, dips to 0.92 and ends at 1, the label's resting scale.
  if (!settings || curve.Keys().empty())
    curve = AnimationCurve({{0.f, 1.f}, {0.3f, 1.3f}, {0.65f, 0.92f}, {1.f, 1.f}});
  // The colour tweens look the label up through this reference at each step, so one destroyed in
  // mid-flash is skipped.
  ObjectRef<Label> label = price;
  const Color from = price->GetColor(), back = _initPriceTextColor;
  auto paint = [label](const glm::vec4& c) {
    if (Label* l = label.Get()) l->SetColor(c);
  };
  _priceBounceSq = Sequence::Create();
  _priceBounceSq.Append(TransformExtensions::ScaleNoise(t, glm::vec3(1.f), curve, duration));
  // Over 0.3 s the colour goes to the warning by 0.15 and back by 0.3, alongside the scale. It
  // returns to the remembered colour, not to the one it started from, so a restarted flash still
  // ends on the original.
  _priceBounceSq.Insert(0.f, Tweens::Value(from, warn, duration * 0.5f, paint));
  _priceBounceSq.Insert(duration * 0.5f, Tweens::Value(warn, back, duration * 0.5f, paint));
  _priceBounceSq.SetLink(price->Owner());
}

void BoosterButton::PlayAddedAnimation() {
  _addedSq.Kill();
  Transform& t = GetTransform();
  t.SetLocalScale(glm::vec3(1.f));
  _addedSq = Sequence::Create();
  _addedSq.Append(Tweens::Scale(t, 1.18f, 0.12f).SetEase(Ease::OutQuad));
  _addedSq.Append(Tweens::Scale(t, 1.f, 0.35f).SetEase(Ease::OutBack));
  _addedSq.SetLink(Owner());
  if (GameObject* badge = _usesBadge.Get()) {
    Transform& b = badge->GetTransform();
    // Inserted at 0 so the punch runs beside the swell, not after it. Its 0.45 s fits within 0.12
    // + 0.35 = 0.47 s, so the sequence gets no longer.
    _addedSq.Insert(0.f, Tweens::PunchScale(b, glm::vec3(0.5f), 0.45f, 6, 0.6f));
  }
}

// [SECTION] Default look

namespace {
constexpr Color BackColor{0.96f, 0.93f, 0.86f, 1.f};
constexpr Color Ink{0.12f, 0.09f, 0.2f, 1.f};
constexpr Color BadgeColor{0.25f, 0.72f, 0.36f, 1.f};
constexpr Color PillColor{0.13f, 0.11f, 0.22f, 0.92f};
constexpr Color CoverColor{0.13f, 0.11f, 0.22f, 0.9f};

GameObject& Part(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  GameObject& go = parent.GetWorld().Create(name, &parent.GetTransform());
  RectTransform& rect = RectTransform::Of(go);
  // Both anchors are one point, so the size delta is the part's actual size and the position is
  // the offset of its centre from that point. Anchor {1, 1} with {-14, -14} puts a centre 14 units
  // in from the parent's top right corner.
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return go;
}

Label& Text(GameObject& go, float size, const Color& color = ColorWhite) {
  auto& label = go.AddComponent<Label>();
  label.SetFontSize(size);
  label.SetFont("Bold");
  label.SetColor(color);
  label.SetWrap(false);
  label.SetOutline({true, Ink, 4.f});
  return label;
}

const char* IconFor(BoosterType type) {
  switch (type) {
    case BoosterType::Booster_1: return "Hammer";
    case BoosterType::Booster_2: return "BoosterCoin";
    case BoosterType::Booster_3: return "MergeAll";
    default: return "Coin";
  }
}
}  // namespace

BoosterButton& BoosterButton::Create(GameObject& parent, mf::BoosterType type) {
  World& world = parent.GetWorld();
  GameObject& root = world.Create("Booster_" + std::to_string(static_cast<int>(type)), &parent.GetTransform());
  root.SetActive(false);  // everything is set before it comes alive
  RectTransform::Of(root).SetSizeDelta(glm::vec2(PlayScreenLayout::BoosterButtonSize));
  // Behind the back: the gold ring shown while the panel has this booster selected.
  GameObject& ringGo = world.Create("Selection", &root.GetTransform());
  // Negative insets push the ring 12 units past the button on each side, leaving a rim visible
  // round the back. Its corner radius of 64 is the back's 52 plus those 12, which keeps the rim
  // even.
  RectTransform::Of(ringGo).Stretch({-12.f, -12.f, -12.f, -12.f});
  auto& ring = ringGo.AddComponent<Image>();
  ring.SetSprite(Sprite::RoundedRect(64.f));
  ring.SetColor({1.f, 0.8f, 0.2f, 1.f});
  ring.SetRaycastTarget(false);
  ringGo.SetActive(false);
  GameObject& backGo = world.Create("Back", &root.GetTransform());
  RectTransform::Of(backGo).Stretch();
  auto& back = backGo.AddComponent<Image>();
  back.SetSprite(Sprite::RoundedRect(52.f));
  back.SetColor(BackColor);
  back.SetRaycastTarget(false);  // the button on the root takes the press
  auto& main = root.AddComponent<Button>();
  main.SetTargetGraphic(&back);
  main.SetPressedScale(0.92f);

  GameObject& iconGo = Part(root, "Icon", {0.5f, 0.5f}, {0.f, 6.f}, {150.f, 150.f});
  auto& icon = iconGo.AddComponent<Image>();
  // A starting picture chosen by type; UpdateBooster replaces it when the data brings an icon of
  // its own.
  icon.SetSprite(ProceduralSprites::Get(IconFor(type)));
  icon.SetPreserveAspect(true);
  icon.SetRaycastTarget(false);

  GameObject& badge = Part(root, "Uses", {1.f, 1.f}, {-14.f, -14.f}, {78.f, 78.f});
  auto& badgeBack = badge.AddComponent<Image>();
  badgeBack.SetSprite(Sprite::Circle());
  badgeBack.SetColor(BadgeColor);
  badgeBack.SetRaycastTarget(false);
  GameObject& usesGo = world.Create("Count", &badge.GetTransform());
  RectTransform::Of(usesGo).Stretch();
  Label& uses = Text(usesGo, 50.f);

  GameObject& pill = Part(root, "Price", {0.5f, 0.f}, {0.f, 8.f}, {180.f, 66.f});
  auto& pillBack = pill.AddComponent<Image>();
  pillBack.SetSprite(Sprite::RoundedRect(33.f));
  pillBack.SetColor(PillColor);
  pillBack.SetRaycastTarget(false);
  GameObject& coinGo = Part(pill, "Coin", {0.f, 0.5f}, {32.f, 0.f}, {54.f, 54.f});
  auto& coin = coinGo.AddComponent<Image>();
  coin.SetSprite(ProceduralSprites::Get("BoosterCoin"));
  coin.SetRaycastTarget(false);
  GameObject& priceGo = world.Create("Amount", &pill.GetTransform());
  RectTransform::Of(priceGo).Stretch({60.f, 10.f, 0.f, 0.f});
  Label& price = Text(priceGo, 46.f, {1.f, 0.86f, 0.36f, 1.f});

  // Over the button: takes the press when the player cannot pay, to bounce the price.
  GameObject& notEnoughGo = world.Create("NotEnoughMoney", &root.GetTransform());
  RectTransform::Of(notEnoughGo).Stretch();
  auto& notEnough = notEnoughGo.AddComponent<Button>();
  notEnough.SetColors({ColorWhite, ColorWhite, ColorWhite, ColorWhite, 0.f});
  notEnough.SetInteractable(false);
  notEnough.SetRaycastTarget(false);

  // Created after the other children so that it lies over both buttons and gets the touch before
  // them while locked.
  GameObject& coverGo = world.Create("Locked", &root.GetTransform());
  RectTransform::Of(coverGo).Stretch();
  auto& cover = coverGo.AddComponent<CanvasGroup>();
  // Unlike the button's other pictures, this one is left as a raycast target: it is what the cover
  // catches touches with, and the group turns that on and off.
  auto& coverBack = coverGo.AddComponent<Image>();
  coverBack.SetSprite(Sprite::RoundedRect(52.f));
  coverBack.SetColor(CoverColor);
  GameObject& lockGo = Part(coverGo, "Lock", {0.5f, 0.5f}, {0.f, 22.f}, {96.f, 96.f});
  auto& lock = lockGo.AddComponent<Image>();
  lock.SetSprite(ProceduralSprites::Get("Lock"));
  lock.SetRaycastTarget(false);
  GameObject& levelGo = Part(coverGo, "Level", {0.5f, 0.f}, {0.f, 34.f}, {200.f, 56.f});
  Label& levelLabel = Text(levelGo, 40.f);
  auto& level = levelGo.AddComponent<LocalizeWithFormatting>();
  level.SetUiLabel(&levelLabel);
  level.SetTerm("Level");

  auto& button = root.AddComponent<BoosterButton>();
  button.SetBoosterType(type);
  button.SetImages({&back, &icon});
  button.SetIcon(&icon);
  button.SetUsesText(&uses, &badge);
  button.SetPriceText(&price, &coin, &pill);
  button.SetButtons(&main, &notEnough);
  button.SetLockedBlock(&cover, &level);
  button.SetSelectionRing(&ringGo);
  // Has to follow the setters: it reaches only parts already handed over, and its refresh does
  // nothing while the type is None. It clears the cover and fills in the uses or the price before
  // the root comes alive.
  button.SetLocked(false, 0);
  root.SetActive(true);
  return button;
}

}  // namespace mf
