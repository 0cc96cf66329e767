/*
 * Shows the coin balance as a number in a pill. UpdateText copies the saved amount into the label
 * and runs on Show, on the coins-refreshed event or on a direct call. ForceUpdateText moves only
 * the number on screen, so the label can differ from the saved amount until the next UpdateText.
 */
#include "game/ui/UICoins.hpp"

#include <charconv>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/uikit/ScaleAnimation.hpp"
#include "game/uikit/UIManager.hpp"

namespace mf {

void UICoins::Awake() {
  Instance = this;
  // Kept in a member because the handler captures this component and must not outlive it.
  _refreshSubscription = GameManager::CoinsRefreshed.Subscribe([this] { UpdateText(); });
}

void UICoins::SetTextCoinsCnt(Label* label) { _textCoinsCnt = label; }
Label* UICoins::TextCoinsCnt() const { return _textCoinsCnt.Get(); }

void UICoins::Show() {
  TweenAnimatedUIElement::Show();
  UIManager* ui = UIManager::Instance.Get();
  // On the way to the Finish state the label keeps its old amount; without a UI manager it is
  // refreshed.
  if (!ui || ui->NextState() != UIState::Finish) UpdateText();
}

void UICoins::UpdateText() {
  Label* label = TextCoinsCnt();
  PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  if (label && progress) label->SetText(std::to_string(progress->Coins()));
}

int64_t UICoins::ShownAmount() const {
  const Label* label = TextCoinsCnt();
  if (!label) return 0;
  const std::string& text = label->Text();
  int64_t value = 0;
  // Reads the number back from the label. Empty, non-numeric or overflowing text gives 0, and
  // parsing stops at the first other character, so "120 x" gives 120.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() ? value : 0;
}

void UICoins::ForceUpdateText(int32_t increment) {
  // Adds to the shown number, not the saved one: a label at 120 with an increment of 5 becomes 125
  // while the progress is untouched.
  if (Label* label = TextCoinsCnt()) label->SetText(std::to_string(ShownAmount() + increment));
}

// [SECTION] Default look

UICoins& UICoins::Create(GameObject& parent) {
  World& world = parent.GetWorld();
  GameObject& root = world.Create("Coins", &parent.GetTransform());
  root.SetActive(false);  // everything is set before it comes alive
  RectTransform& rect = RectTransform::Of(root);
  rect.SetSizeDelta({300.f, 96.f});
  auto& back = root.AddComponent<Image>();
  // The radius is half the height of 96, which makes both ends full half circles.
  back.SetSprite(Sprite::RoundedRect(48.f));
  back.SetColor({0.f, 0.f, 0.f, 0.35f});
  back.SetRaycastTarget(false);

  GameObject& icon = world.Create("Icon", &root.GetTransform());
  RectTransform& iconRect = RectTransform::Of(icon);
  iconRect.SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
  // The coin sits on the pill's round end and covers it, a little larger, so no edge of
  // the pill shows beside it.
  iconRect.SetAnchoredPosition({48.f, 0.f});
  iconRect.SetSizeDelta({104.f, 104.f});
  auto& iconImage = icon.AddComponent<Image>();
  iconImage.SetSprite(Sprite::Circle());
  iconImage.SetColor({0.88f, 0.60f, 0.12f, 1.f});
  iconImage.SetRaycastTarget(false);
  GameObject& face = world.Create("Face", &icon.GetTransform());
  RectTransform& faceRect = RectTransform::Of(face);
  faceRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // Leaves a rim of (104 - 78) / 2 = 13 of the darker disc around the face.
  faceRect.SetSizeDelta({78.f, 78.f});
  auto& faceImage = face.AddComponent<Image>();
  faceImage.SetSprite(Sprite::Circle());
  faceImage.SetColor({0.98f, 0.80f, 0.26f, 1.f});
  faceImage.SetRaycastTarget(false);

  GameObject& text = world.Create("Count", &root.GetTransform());
  RectTransform& textRect = RectTransform::Of(text);
  textRect.Stretch({96.f, 16.f, 0.f, 0.f});
  auto& label = text.AddComponent<Label>();
  label.SetFontSize(56.f);
  label.SetAlignment(TextAnchor::MiddleLeft);

  auto& pop = root.AddComponent<ScaleAnimation>();
  pop.SetFrom(true);
  auto& coins = root.AddComponent<UICoins>();
  coins.SetTextCoinsCnt(&label);
  coins.AddInAnimation(&pop);
  coins.SetHideDelay(0.f);
  root.SetActive(true);  // comes alive with everything set; the UI manager hides it
  return coins;
}

}  // namespace mf
