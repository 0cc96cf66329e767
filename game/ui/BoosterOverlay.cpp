/*
 * Builds and runs the booster hint: a full-screen dim that can open a hole around the field, under
 * a card with icon, title and hint. Create assembles the objects and passes them on through
 * SetParts, after which Initialize can fill the card from a booster's data. EnableMask switches
 * the hole and places it at once; LateUpdate then places it again while the mask is on and the
 * overlay is visible. Both go through PlaceHole, which rebuilds the hole from the current level
 * and the main camera.
 */
#include "game/ui/BoosterOverlay.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Assert.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/CutoutOverlay.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/content/BoosterData.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/Level.hpp"
#include "game/localization/LocalizeTextComponent.hpp"
#include "game/presentation/FieldFraming.hpp"
#include "game/ui/UISpriteResolver.hpp"

namespace mf {

void BoosterOverlay::SetParts(CanvasGroup* cg, CutoutOverlay* mask, Image* icon, LocalizeTextComponent* title,
                              LocalizeTextComponent* hint) {
  _cg = cg;
  _cutoutMask = mask;
  _icon = icon;
  _titleText = title;
  _hintText = hint;
}

// The canvas group is the one part that must exist, since this returns a reference; the other
// parts are skipped where they are null.
CanvasGroup& BoosterOverlay::Cg() {
  CanvasGroup* cg = _cg.Get();
  MF_ASSERT(cg, "BoosterOverlay without a canvas group: build it with BoosterOverlay::Create");
  return *cg;
}

void BoosterOverlay::Initialize(const BoosterData& data) {
  if (Image* icon = _icon.Get()) {
    icon->SetSprite(UISpriteResolver::Resolve(data.Icon()));
    // A size with a zero or negative side is ignored and the icon keeps the size it has, which is
    // 140 by 140 after Create.
    if (data.IconSize().x > 0.f && data.IconSize().y > 0.f) icon->Rect().SetSizeDelta(data.IconSize());
  }
  if (LocalizeTextComponent* title = _titleText.Get()) title->UpdateTerm(data.Title(), true);
  if (LocalizeTextComponent* hint = _hintText.Get()) hint->UpdateTerm(data.HintText(), true);
}

void BoosterOverlay::EnableMask(bool isOn) {
  // Stored even when there is no mask, because LateUpdate and MaskEnabled read this flag and not
  // the mask.
  _maskEnabled = isOn;
  if (CutoutOverlay* mask = _cutoutMask.Get()) {
    mask->SetCutoutEnabled(isOn);
    // Placed here as well because LateUpdate skips a fully transparent overlay, so the hole is
    // already there when a fade begins.
    if (isOn) PlaceHole();
  }
}

void BoosterOverlay::LateUpdate() {
  const CanvasGroup* cg = _cg.Get();
  if (_maskEnabled && cg && cg->Alpha() > 0.f) PlaceHole();
}

void BoosterOverlay::PlaceHole() {
  CutoutOverlay* mask = _cutoutMask.Get();
  if (!mask) return;
  // Cleared before the checks, so that with no level, field, camera or bounds the dim is left
  // whole and not with the hole of an earlier call.
  mask->ClearHoles();
  const Level* level = Level::Current();
  const PlayingField* field = level ? level->Field() : nullptr;
  const Camera* camera = Camera::Main();
  if (!field || !camera) return;
  const std::vector<glm::vec3> points = FieldFraming::Bounds(*field);
  if (points.empty()) return;
  // The corners start inside out, so the first point replaces both; an empty list has already
  // returned, so these values never reach the mask.
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const glm::vec3& p : points) {
    const glm::vec2 s(camera->WorldToScreenPoint(p));
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  // Padding is added while still in screen pixels: with the default 14, a field from 100 to 500
  // gives a hole from 86 to 514, 428 wide.
  lo -= glm::vec2(_holePadding);
  hi += glm::vec2(_holePadding);
  UIRect local;
  if (!mask->ScreenRectToLocal({lo, hi - lo}, local)) return;
  // Rounded as the panels are; the radius in the overlay's own units.
  mask->AddHole({local, SpriteShape::RoundedRectangle, std::min(local.Size.x, local.Size.y) * 0.08f});
}

// [SECTION] Default look

namespace {
constexpr Color DimColor{0.05f, 0.03f, 0.12f, 0.62f};
constexpr Color CardColor{0.98f, 0.95f, 0.88f, 1.f};
constexpr Color Ink{0.16f, 0.12f, 0.26f, 1.f};

// Both anchors are the same point, so the part does not stretch with its parent and the size delta
// is its real size.
GameObject& Part(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                 glm::vec2 size) {
  GameObject& go = parent.GetWorld().Create(name, &parent.GetTransform());
  RectTransform& rect = RectTransform::Of(go);
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(pivot);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return go;
}

LocalizeTextComponent& Text(GameObject& go, float size, const Color& color, TextAnchor alignment, bool wrap) {
  auto& label = go.AddComponent<Label>();
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetAlignment(alignment);
  label.SetWrap(wrap);
  auto& text = go.AddComponent<LocalizeTextComponent>();
  text.SetUiLabel(&label);
  return text;
}
}  // namespace

BoosterOverlay& BoosterOverlay::Create(GameObject& canvasParent) {
  World& world = canvasParent.GetWorld();
  GameObject& root = world.Create("BoosterOverlay", &canvasParent.GetTransform());
  root.SetActive(false);  // everything is set before it comes alive
  RectTransform::Of(root).Stretch();
  auto& cg = root.AddComponent<CanvasGroup>();
  cg.SetAlpha(0.f);
  cg.SetBlocksRaycasts(false);
  cg.SetInteractable(false);

  // Created before the card, so that the card is drawn over the dim.
  GameObject& dimGo = world.Create("Dim", &root.GetTransform());
  RectTransform::Of(dimGo).Stretch();
  auto& dim = dimGo.AddComponent<CutoutOverlay>();
  dim.SetColor(DimColor);
  dim.SetCutoutEnabled(false);

  // The card over the top panels: the icon on the left, the title and the hint beside it.
  GameObject& card = Part(root, "Card", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -40.f}, {1000.f, 240.f});
  auto& cardBack = card.AddComponent<Image>();
  cardBack.SetSprite(Sprite::RoundedRect(40.f));
  cardBack.SetColor(CardColor);
  cardBack.SetRaycastTarget(false);
  // The pivot is the icon's centre, so a booster's own icon size grows or shrinks it around the
  // same spot. At 140 wide it spans 60 to 200, clear of the texts that start at 250.
  GameObject& iconGo = Part(card, "Icon", {0.f, 0.5f}, {0.5f, 0.5f}, {130.f, 0.f}, {140.f, 140.f});
  auto& icon = iconGo.AddComponent<Image>();
  icon.SetPreserveAspect(true);
  icon.SetRaycastTarget(false);
  GameObject& titleGo = Part(card, "Title", {0.f, 1.f}, {0.f, 1.f}, {250.f, -26.f}, {720.f, 80.f});
  LocalizeTextComponent& title = Text(titleGo, 62.f, Ink, TextAnchor::MiddleLeft, false);
  titleGo.GetComponent<Label>()->SetFont("Bold");
  GameObject& hintGo = Part(card, "Hint", {0.f, 1.f}, {0.f, 1.f}, {250.f, -104.f}, {720.f, 112.f});
  LocalizeTextComponent& hint = Text(hintGo, 42.f, Ink, TextAnchor::UpperLeft, true);

  auto& overlay = root.AddComponent<BoosterOverlay>();
  overlay.SetParts(&cg, &dim, &icon, &title, &hint);
  root.SetActive(true);
  return overlay;
}

}  // namespace mf
