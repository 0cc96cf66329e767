#include "game/tutorial/TutorialOverlay.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/CutoutOverlay.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/localization/LocalizeTextComponent.hpp"
#include "game/presentation/PlayScreenLayout.hpp"
#include "game/tutorial/SkipTutorialHint.hpp"
#include "game/tutorial/TutorialHand.hpp"

namespace mf {

namespace {
constexpr Color DimColor{0.04f, 0.03f, 0.1f, 0.62f};
constexpr float HoleCornerRadius = 44.f;
constexpr float PanelWidth = 900.f;
constexpr float PanelHeight = 230.f;
constexpr float PanelGap = 70.f;  // between the hole and the text panel
constexpr float PanelTopGap = 16.f;  // between the top rows and the text panel
constexpr const char* ContinueTerm = "Tutorial Continue";

GameObject& Child(GameObject& parent, const char* name) {
  GameObject& go = parent.GetWorld().Create(name, &parent.GetTransform());
  RectTransform& rect = RectTransform::Of(go);
  rect.SetAnchors({0.f, 0.f}, {0.f, 0.f});
  rect.SetPivot({0.5f, 0.5f});
  return go;
}

GameObject& Stretched(GameObject& parent, const char* name) {
  GameObject& go = parent.GetWorld().Create(name, &parent.GetTransform());
  RectTransform::Of(go).Stretch();
  return go;
}
}  // namespace

TutorialOverlay& TutorialOverlay::Create(World& world, int sortOrder) {
  GameObject& root = world.Create("TutorialCanvas");
  root.AddComponent<Canvas>().SetSortOrder(sortOrder);

  GameObject& dim = Stretched(root, "Dim");
  auto& cutout = dim.AddComponent<CutoutOverlay>();
  cutout.SetColor(DimColor);
  cutout.SetFeatherPixels(3.f);
  // The dim never takes a touch: the field and the buttons under it stay reachable, and a
  // locked stage leaves only its target's collider on.
  cutout.SetRaycastTarget(false);

  // The skip area lies under the text and the hand, over everything else of the game.
  GameObject& skipObject = Stretched(root, "SkipTutorialHint");
  auto& skipImage = skipObject.AddComponent<Image>();
  skipImage.SetColor(ColorClear);
  auto& skip = skipObject.AddComponent<SkipTutorialHint>();
  GameObject& skipText = Child(skipObject, "Continue");
  RectTransform& skipRect = RectTransform::Of(skipText);
  skipRect.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
  skipRect.SetAnchoredPosition({0.f, 300.f});
  skipRect.SetSizeDelta({900.f, 90.f});
  auto& skipLabel = skipText.AddComponent<Label>();
  skipLabel.SetFontSize(54.f);
  skipLabel.SetColor({1.f, 1.f, 1.f, 0.85f});
  skipLabel.SetText(ContinueTerm);
  skipText.AddComponent<LocalizeTextComponent>().SetTerm(ContinueTerm);

  GameObject& panel = Child(root, "TextPanel");
  RectTransform::Of(panel).SetSizeDelta({PanelWidth, PanelHeight});
  auto& panelImage = panel.AddComponent<Image>();
  panelImage.SetSprite(Sprite::RoundedRect(56.f));
  panelImage.SetColor({0.13f, 0.11f, 0.22f, 0.94f});
  panelImage.SetRaycastTarget(false);
  GameObject& textObject = Stretched(panel, "Text");
  RectTransform::Of(textObject).Stretch({40.f, 40.f, 24.f, 24.f});
  auto& label = textObject.AddComponent<Label>();
  label.SetFontSize(64.f);
  label.SetColor({1.f, 0.97f, 0.9f, 1.f});
  label.SetWrap(true);
  auto& localized = textObject.AddComponent<LocalizeTextComponent>();

  auto& overlay = root.AddComponent<TutorialOverlay>();
  overlay._dim = &cutout;
  overlay._textPanel = &panel;
  overlay._label = &label;
  overlay._localized = &localized;
  overlay._skip = &skip;
  overlay._skipLabel = &skipLabel;
  overlay._hand = &TutorialHand::Create(root, "StageHand");
  // Nothing of the overlay may block the screen while it is hidden.
  root.AddComponent<CanvasGroup>();
  overlay.Hide();
  return overlay;
}

Canvas& TutorialOverlay::GetCanvas() const { return *Owner().GetComponent<Canvas>(); }

void TutorialOverlay::ShowStage(const std::string& term, std::optional<UIRect> hole, bool skipArea) {
  _term = term;
  if (_dim) _dim->Owner().SetActive(true);
  if (_textPanel) _textPanel->SetActive(true);
  SetDimmed(true);
  if (_skip) _skip->Owner().SetActive(skipArea);
  if (LocalizeTextComponent* localized = _localized.Get()) localized->UpdateTerm(term, true);
  if (_skipLabel)
    if (auto* localized = _skipLabel->Owner().GetComponent<LocalizeTextComponent>()) localized->UpdateText();
  SetHole(hole);
}

void TutorialOverlay::SetHole(std::optional<UIRect> hole) {
  _hole = hole;
  if (CutoutOverlay* dim = _dim.Get()) {
    dim->ClearHoles();
    if (hole) dim->AddHoleAroundScreenRect(*hole, SpriteShape::RoundedRectangle, HoleCornerRadius);
  }
  PlaceText();
}

void TutorialOverlay::PlaceText() {
  GameObject* panel = _textPanel.Get();
  if (!panel) return;
  const glm::vec2 size = GetCanvas().Size();
  float y = size.y * 0.62f;
  if (_hole) {
    const Canvas& canvas = GetCanvas();
    const glm::vec2 a = canvas.ScreenToCanvas(_hole->Min);
    const glm::vec2 b = canvas.ScreenToCanvas(_hole->Max());
    const float top = std::max(a.y, b.y);
    const float bottom = std::min(a.y, b.y);
    // Over a hole in the lower part of the screen the text sits right under the top rows
    // (goals, moves, title), above the field, so it never hides the stacks it talks about;
    // over a hole higher up it goes below the hole.
    const bool low = (top + bottom) * 0.5f < size.y * 0.55f;
    const float underTopRows = size.y - PlayScreenLayout::TopPanelsBottom - PanelTopGap - PanelHeight * 0.5f;
    y = low ? std::max(top + PanelGap + PanelHeight * 0.5f, underTopRows) : bottom - PanelGap - PanelHeight * 0.5f;
    y = std::clamp(y, PanelHeight, underTopRows);
  }
  RectTransform::Of(*panel).SetAnchoredPosition({size.x * 0.5f, y});
}

void TutorialOverlay::Hide() {
  if (_dim) _dim->Owner().SetActive(false);
  if (_textPanel) _textPanel->SetActive(false);
  if (_skip) _skip->Owner().SetActive(false);
  if (TutorialHand* hand = _hand.Get()) {
    hand->Stop();
    hand->Hide();
  }
  _hole.reset();
  _term.clear();
}

void TutorialOverlay::SetDimmed(bool dimmed) {
  if (CutoutOverlay* dim = _dim.Get()) dim->SetColor(dimmed ? DimColor : ColorClear);
}

bool TutorialOverlay::IsShown() const { return _dim && _dim->Owner().ActiveSelf(); }
bool TutorialOverlay::SkipShown() const { return _skip && _skip->Owner().ActiveSelf(); }
std::string TutorialOverlay::Text() const { return _label ? _label->Text() : std::string(); }

}  // namespace mf
