/*
 * Builds the on-screen cheat tools as objects in a world and wires them together. One canvas
 * carries the level and win/lose buttons, the two touch markers and the frame-rate label; the
 * panel, its ImGui view and its window sit on a separate object. Build attaches no click handlers
 * itself: it hands the buttons, markers and label to the window. SetEnabled stores static flags,
 * and Build reads the start-open one, so it has to be set before Build runs.
 */
#include "game/cheats/CheatsPanel.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Trace.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/cheats/CheatHandCursor.hpp"
#include "game/cheats/CheatHandCursorV2.hpp"
#include "game/cheats/EzCheats.hpp"
#include "game/cheats/EzCheatsView.hpp"
#include "game/cheats/EzCheatsWindow.hpp"
#include "game/cheats/UIFps.hpp"

namespace mf {

namespace {

// Above the menus and the settings window, below the level curtain.
constexpr int CheatsSortOrder = 60;

// Both anchors are the same point, so the position is an offset from that point of the parent and
// the size delta is the button's real size.
Button& OverlayButton(GameObject& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
                      glm::vec2 position, Color color) {
  World& world = parent.GetWorld();
  GameObject& go = world.Create(name, &parent.GetTransform());
  RectTransform& rect = RectTransform::Of(go);
  rect.SetAnchors(anchor, anchor);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta({180.f, 96.f});
  auto& image = go.AddComponent<Image>();
  image.SetSprite(Sprite::RoundedRect(24.f));
  image.SetColor(color);
  auto& button = go.AddComponent<Button>();
  GameObject& labelGo = world.Create("Text", &go.GetTransform());
  RectTransform::Of(labelGo).Stretch();
  auto& label = labelGo.AddComponent<Label>();
  label.SetText(text);
  label.SetFont("Bold");
  label.SetFontSize(44.f);
  return button;
}

// Anchored to the parent's lower-left corner, so the marker's anchored position is measured from
// there.
RectTransform& Marker(GameObject& parent, const std::string& name, Color color) {
  GameObject& go = parent.GetWorld().Create(name, &parent.GetTransform());
  RectTransform& rect = RectTransform::Of(go);
  rect.SetAnchors({0.f, 0.f}, {0.f, 0.f});
  rect.SetSizeDelta({110.f, 110.f});
  auto& image = go.AddComponent<Image>();
  image.SetSprite(Sprite::Circle());
  image.SetColor(color);
  image.SetRaycastTarget(false);
  go.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
  return rect;
}

}  // namespace

void CheatsPanel::SetEnabled(bool enabled, bool startOpen) {
  // Asking for an open panel also enables it: SetEnabled(false, true) leaves both flags true.
  _enabled = enabled || startOpen;
  _startOpen = startOpen;
}

CheatsPanel::Built CheatsPanel::Build(World& world) {
  Built built;
  GameObject& layer = world.Create("CheatsCanvas");
  layer.AddComponent<Canvas>().SetSortOrder(CheatsSortOrder);

  built.Previous =
      &OverlayButton(layer, "PreviousLevelButton", "<", {0.f, 0.5f}, {110.f, -200.f}, {0.2f, 0.2f, 0.3f, 0.8f});
  built.Next = &OverlayButton(layer, "NextLevelButton", ">", {1.f, 0.5f}, {-110.f, -200.f}, {0.2f, 0.2f, 0.3f, 0.8f});
  // The rows are 120 apart and the buttons 96 high, which leaves a gap of 24 between them.
  built.Win = &OverlayButton(layer, "WinButton", "Win", {0.f, 0.5f}, {110.f, -320.f}, {0.1f, 0.55f, 0.25f, 0.85f});
  built.Lose = &OverlayButton(layer, "LoseButton", "Lose", {1.f, 0.5f}, {-110.f, -320.f}, {0.7f, 0.15f, 0.15f, 0.85f});

  // The markers follow touches wherever they land and never catch one.
  GameObject& handHolder = world.Create("CheatHandCursor", &layer.GetTransform());
  RectTransform& hand = Marker(handHolder, "Cursor", {1.f, 1.f, 1.f, 0.7f});
  // Starts inactive to match the cursor's own hidden start. The component goes on the holder, so
  // switching the marker object off does not switch the component off with it.
  hand.Owner().SetActive(false);
  built.Cursor = &handHolder.AddComponent<CheatHandCursor>();
  built.Cursor->SetCursor(&hand);
  GameObject& handV2Holder = world.Create("CheatHandCursorV2", &layer.GetTransform());
  RectTransform& handV2 = Marker(handV2Holder, "Cursor", {1.f, 0.95f, 0.6f, 0.8f});
  // This marker object stays active; SetCursor makes it transparent, since the component starts
  // switched off.
  built.CursorV2 = &handV2Holder.AddComponent<CheatHandCursorV2>();
  built.CursorV2->SetCursor(&handV2);

  GameObject& fpsGo = world.Create("Fps", &layer.GetTransform());
  RectTransform& fpsRect = RectTransform::Of(fpsGo);
  fpsRect.SetAnchors({0.f, 1.f}, {0.f, 1.f});
  // With the pivot at its own top-left corner, the label's corner lands 24 right of and 24 below
  // the parent's.
  fpsRect.SetPivot({0.f, 1.f});
  fpsRect.SetAnchoredPosition({24.f, -24.f});
  fpsRect.SetSizeDelta({320.f, 60.f});
  auto& fpsLabel = fpsGo.AddComponent<Label>();
  fpsLabel.SetFont("Bold");
  fpsLabel.SetFontSize(40.f);
  fpsLabel.SetAlignment(TextAnchor::MiddleLeft);
  built.Fps = &fpsGo.AddComponent<UIFps>();
  built.Fps->SetText(&fpsLabel);

  GameObject& panelGo = world.Create("EzCheats");
  built.Panel = &panelGo.AddComponent<EzCheats>();
  panelGo.AddComponent<EzCheatsView>().SetPanel(built.Panel);
  built.Window = &panelGo.AddComponent<EzCheatsWindow>();
  built.Window->SetPanel(built.Panel);
  built.Window->SetCursors(built.Cursor, built.CursorV2);
  built.Window->SetWinLoseButtons(built.Win, built.Lose);
  built.Window->SetLevelButtons(built.Previous, built.Next);
  built.Window->SetFpsUi(built.Fps);
  // Comes last, when the window already has everything it was given above.
  if (_startOpen) built.Window->OpenOnStart();
  Trace::Event("cheats_panel", {{"open", _startOpen}});
  return built;
}

}  // namespace mf
