/*
 * Builds the play screen's interface in code: the goals panel, the moves display, a second canvas
 * for flying icons and the UIManager that is given them. Build is the entry point and calls
 * BuildGoalsPanel and BuildMovesDisplay, which share the small helpers for placing, panels, text
 * and show or hide animations. Both panels are built on an inactive root, get all their parts
 * through setters and are activated last. Object names matter in the moves display, since the
 * defeat clips address their targets by path.
 */
#include "game/ui/PlayHud.hpp"

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/localization/LocalizeTextComponent.hpp"
#include "game/ui/MovesLeftTextHolder.hpp"
#include "game/ui/ProceduralSprites.hpp"
#include "game/ui/UIGoalEntry.hpp"
#include "game/ui/UIGoals.hpp"
#include "game/ui/UIMovesTracker.hpp"
#include "game/uikit/FadeAnimation.hpp"
#include "game/uikit/ScaleAnimation.hpp"
#include "game/uikit/UIManager.hpp"

namespace mf {

namespace {
constexpr Color PanelColor{0.13f, 0.11f, 0.22f, 0.82f};
constexpr Color LowMovesColor{0.86f, 0.22f, 0.25f, 0.92f};
constexpr Color Gold{1.f, 0.8f, 0.25f, 1.f};

// A child element placed by anchor and pivot (both the same point) at an offset.
GameObject& Element(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  GameObject& go = parent.GetWorld().Create(name, &parent.GetTransform());
  RectTransform& rect = RectTransform::Of(go);
  rect.SetAnchors(anchor, anchor);
  // With pivot and anchor alike, the offset runs between matching corners: anchor {1, 1} with
  // {-32, -40} puts the top right corner 32 in from the parent's right edge and 40 below its top.
  rect.SetPivot(anchor);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return go;
}

// A child stretched over its whole parent, so it needs no position or size of its own.
GameObject& Filling(GameObject& parent, const std::string& name) {
  GameObject& go = parent.GetWorld().Create(name, &parent.GetTransform());
  RectTransform::Of(go).Stretch();
  return go;
}

Image& Panel(GameObject& go, const Color& color, float radius) {
  auto& image = go.AddComponent<Image>();
  image.SetSprite(Sprite::RoundedRect(radius));
  image.SetColor(color);
  return image;
}

Label& Text(GameObject& go, float size, const Color& color = ColorWhite) {
  auto& label = go.AddComponent<Label>();
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetWrap(false);
  label.SetOutline({true, {0.08f, 0.05f, 0.15f, 1.f}, 4.f});
  return label;
}

// Fade in from nothing with a small pop; fade out.
void ShowHideAnimations(TweenAnimatedUIElement& element) {
  GameObject& go = element.Owner();
  // Added only when missing, so an object that already has a canvas group keeps it.
  if (!go.GetComponent<CanvasGroup>()) go.AddComponent<CanvasGroup>();
  auto& fadeIn = go.AddComponent<FadeAnimation>();
  fadeIn.SetSetInitial(true);
  fadeIn.SetDuration(0.25f);
  auto& pop = go.AddComponent<ScaleAnimation>();
  pop.SetFrom(true);
  pop.SetDuration(0.3f);
  pop.SetEase(Ease::OutBack);
  // The object now carries two FadeAnimations; only the lists below tell which one shows and which
  // one hides, so looking one up by type would be ambiguous.
  auto& fadeOut = go.AddComponent<FadeAnimation>();
  fadeOut.SetTargetAlpha(0.f);
  fadeOut.SetDuration(0.2f);
  element.SetInAnimations({&fadeIn, &pop});
  element.SetOutAnimations({&fadeOut});
  // Slightly longer than the 0.2 second fade-out, so the fade can end before the delay does.
  element.SetHideDelay(0.25f);
}

// The counter's defeat: a shaking swell of the number, then the whole counter fades. Each
// clip reports its end to the display through a clip event.
std::shared_ptr<AnimatorController> DefeatController() {
  auto defeat = std::make_shared<AnimationClip>("MovesDefeat", 0.8f);
  // The path starts at the object with the Animator and must match the names given in
  // BuildMovesDisplay; renaming Content or Scaling there would leave these tracks without a
  // target.
  defeat->AddTrack("Content/Scaling", TrackProperty::LocalScale,
                   {{0.f, glm::vec3(1.f)},
                    {0.15f, glm::vec3(1.35f)},
                    {0.3f, glm::vec3(0.9f)},
                    {0.45f, glm::vec3(1.2f)},
                    {0.6f, glm::vec3(1.f)},
                    {0.8f, glm::vec3(1.f)}});
  defeat->AddTrack("Content/Scaling", TrackProperty::LocalRotation,
                   {{0.f, glm::vec3(0.f)},
                    {0.1f, {0.f, 0.f, 12.f}},
                    {0.2f, {0.f, 0.f, -12.f}},
                    {0.3f, {0.f, 0.f, 8.f}},
                    {0.4f, {0.f, 0.f, -8.f}},
                    {0.5f, glm::vec3(0.f)}});
  // Set at the clip's full length, after the last scale key; the rotation has already settled at
  // 0.5 seconds.
  defeat->AddEvent(0.8f, "DefeatAnimationComplete");
  auto hide = std::make_shared<AnimationClip>("MovesHide", 0.4f);
  hide->AddOpacityTrack("Content", {{0.f, 1.f}, {0.4f, 0.f}});
  hide->AddEvent(0.4f, "HideAnimationComplete");

  auto controller = std::make_shared<AnimatorController>();
  controller->AddClip(defeat);
  controller->AddClip(hide);
  // Idle has no clip, so nothing is animated until the defeat trigger.
  controller->AddState("Idle");
  controller->AddState("Defeat", "MovesDefeat");
  controller->AddState("Hide", "MovesHide");
  controller->AddTransition("*", "Defeat", "defeat");
  // No trigger is named here: Hide follows Defeat by itself, while Defeat can be entered from any
  // state.
  controller->AddTransition("Defeat", "Hide", "", 1.f);
  return controller;
}
}  // namespace

UIGoals& PlayHud::BuildGoalsPanel(GameObject& parent, int rows) {
  constexpr float RowWidth = 150.f;
  // The rows stand side by side, with a margin of 15 at either end. Three rows give a width of
  // 480: they start at 15, 165 and 315, and the last ends at 465.
  const float width = 30.f + RowWidth * static_cast<float>(rows);
  GameObject& root = Element(parent, "UIGoals", {0.f, 1.f}, {32.f, -40.f}, {width, 240.f});
  root.SetActive(false);  // everything is set before it comes alive
  Panel(root, PanelColor, 36.f);
  auto& button = root.AddComponent<Button>();
  // All four tints are white with no fade time, so pressing the button does not recolour the
  // panel.
  button.SetColors({ColorWhite, ColorWhite, ColorWhite, ColorWhite, 0.f});
  auto& panel = root.AddComponent<UIGoals>();
  panel.SetButton(&button);
  ShowHideAnimations(panel);
  // Without settings the panel keeps its own bounce configuration.
  if (const SettingsFacade* settings = SettingsFacade::Instance())
    panel.SetBounceConfiguration(settings->JuiceSettings().Goals().GoalsLeftTextBounce());

  std::vector<ObjectRef<UIGoalEntry>> entries;
  for (int i = 0; i < rows; ++i) {
    GameObject& row = Element(root, "Goal " + std::to_string(i + 1), {0.f, 1.f},
                              {15.f + RowWidth * static_cast<float>(i), -12.f}, {RowWidth, 216.f});
    auto& entry = row.AddComponent<UIGoalEntry>();
    GameObject& picture = Element(row, "Picture", {0.5f, 1.f}, {0.f, -8.f}, {120.f, 120.f});
    auto& image = picture.AddComponent<Image>();
    image.SetSprite(ProceduralSprites::Get("Coin"));
    image.SetPreserveAspect(true);
    // A child of the picture, so the number is drawn over the coin and moves with it.
    GameObject& number = Filling(picture, "Denomination");
    Label& denomination = Text(number, 46.f);
    // The badge spans 80 to 136 below the row's top and the picture 8 to 128, so it overlaps the
    // picture's lower right corner.
    GameObject& check = Element(row, "Complete", {0.5f, 1.f}, {42.f, -80.f}, {56.f, 56.f});
    auto& checkGroup = check.AddComponent<CanvasGroup>();
    // Starts invisible; the tick is a child of this group, so one alpha covers badge and tick
    // together.
    checkGroup.SetAlpha(0.f);
    // A radius of 28 is half the badge's side of 56, which makes it a circle.
    Panel(check, {0.25f, 0.78f, 0.35f, 1.f}, 28.f);
    Label& tick = Text(Filling(check, "Tick"), 40.f);
    tick.SetFont("Bold");
    tick.SetText("\u2713");
    GameObject& progress = Element(row, "Progress", {0.5f, 0.f}, {0.f, 8.f}, {RowWidth, 70.f});
    Label& text = Text(progress, 44.f);

    entry.SetImage(&image);
    entry.SetCompleteCg(&checkGroup);
    entry.SetText(&text);
    entry.SetDenominationText(&denomination);
    entry.SetUniversalSprite(ProceduralSprites::Get("Coin"));
    entry.SetDefaultColor(ColorWhite);
    // Kept in building order, so the first entry is the leftmost one.
    entries.emplace_back(&entry);
  }
  panel.SetUIGoalEntries(entries);
  root.SetActive(true);
  return panel;
}

// The root holds the back panel, the low-moves back and Content; Content holds the title, the
// Scaling object with the number, and Home. Fading Content therefore hides the title and the
// number but leaves the panel itself.
UIMovesTracker& PlayHud::BuildMovesDisplay(GameObject& parent) {
  GameObject& root = Element(parent, "UIMovesTracker", {1.f, 1.f}, {-32.f, -40.f}, {270.f, 240.f});
  root.SetActive(false);
  Panel(root, PanelColor, 36.f);
  auto& display = root.AddComponent<UIMovesTracker>();
  ShowHideAnimations(display);

  // The warning back behind the number, shown when moves run low.
  GameObject& backGo = Filling(root, "LowMovesBack");
  Panel(backGo, LowMovesColor, 36.f);
  // Made before Content, so the warning colour lies over the panel but behind the number.
  auto& back = backGo.AddComponent<TweenAnimatedUIElement>();
  ShowHideAnimations(back);

  GameObject& content = Filling(root, "Content");
  auto& contentGroup = content.AddComponent<CanvasGroup>();
  GameObject& titleGo = Element(content, "Title", {0.5f, 1.f}, {0.f, -14.f}, {250.f, 60.f});
  Text(titleGo, 42.f, {0.95f, 0.9f, 1.f, 1.f});
  auto& titleGroup = titleGo.AddComponent<CanvasGroup>();
  auto& title = titleGo.AddComponent<LocalizeTextComponent>();
  title.SetTerm("Moves");

  const glm::vec2 home{0.f, -30.f};
  GameObject& scalingGo = Element(content, "Scaling", {0.5f, 0.5f}, home, {240.f, 130.f});
  // An empty twin of Scaling at the same place. The defeat clips do not touch it, so it still
  // marks the number's resting position when Scaling has been moved.
  GameObject& homeGo = Element(content, "Home", {0.5f, 0.5f}, home, {240.f, 130.f});
  GameObject& numberGo = Filling(scalingGo, "Number");
  Text(numberGo, 112.f);
  numberGo.AddComponent<CanvasGroup>();
  // Added after the label and the canvas group, because the holder looks for both on its own
  // object when created.
  auto& holder = numberGo.AddComponent<MovesLeftTextHolder>();
  // Sits under Scaling, so it swells and shakes together with the number.
  GameObject& iconGo = Element(scalingGo, "Unlimited", {0.5f, 0.5f}, {0.f, 0.f}, {100.f, 100.f});
  auto& icon = iconGo.AddComponent<Image>();
  icon.SetSprite(Sprite::Circle());
  icon.SetColor(Gold);
  icon.SetEnabled(false);

  auto& animator = root.AddComponent<Animator>();
  animator.SetController(DefeatController());
  // Starts disabled: its clips write the scale, rotation and opacity of the same objects that the
  // display receives below.
  animator.SetEnabled(false);

  display.SetContentHolderCG(&contentGroup);
  display.SetTitleTextCg(&titleGroup);
  display.SetMovesLeftForBackActivation(3);
  display.SetBackForLowMovesLeft(&back);
  display.SetUnlimitedMovesIcon(&icon);
  display.SetDefeatAnimator(&animator);
  // Limits rise from row to row, and a count takes the colour of the row it fits: 2 is within 3, 7
  // is above 3 but within 10, and 25 falls to the white row. The first limit equals the threshold
  // of the warning back, so both change at 3 moves.
  display.SetMovesLeftToColors({{3, {1.f, 0.93f, 0.55f, 1.f}}, {10, {1.f, 0.82f, 0.45f, 1.f}}, {1000, ColorWhite}});
  display.SetMovesLeft(&holder);
  display.SetScalingTransform(&RectTransform::Of(scalingGo));
  display.SetInitLocation(&RectTransform::Of(homeGo));
  if (const SettingsFacade* settings = SettingsFacade::Instance())
    display.SetBounceOnUpdateMoves(settings->JuiceSettings().Goals().GoalsLeftTextBounce());
  root.SetActive(true);
  title.UpdateText();  // later language changes refresh it by themselves
  return display;
}

PlayHud::Built PlayHud::Build(World& world) {
  Built built;
  GameObject& hudGo = world.Create("PlayCanvas");
  built.HudCanvas = &hudGo.AddComponent<Canvas>();
  built.HudCanvas->SetSortOrder(10);
  built.Goals = &BuildGoalsPanel(hudGo);
  built.Moves = &BuildMovesDisplay(hudGo);

  // Flying goal icons above the HUD; they never catch touches.
  GameObject& commonGo = world.Create("CommonNeedsCanvas");
  built.CommonNeedsCanvas = &commonGo.AddComponent<Canvas>();
  built.CommonNeedsCanvas->SetSortOrder(20);
  commonGo.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);

  GameObject& managerGo = world.Create("UIManager");
  built.Manager = &managerGo.AddComponent<UIManager>();
  // The group sits on the HUD canvas itself, so its alpha covers the goals panel and the moves
  // display at once.
  built.Manager->SetMainMenuCanvasGroup(&hudGo.AddComponent<CanvasGroup>());
  built.Manager->SetCommonNeedsCanvas(built.CommonNeedsCanvas);
  // Only ActionPhase lists elements, the two panels built above; the other four states are
  // registered with empty lists. The panels must exist by now because their pointers are copied
  // into the list.
  built.Manager->SetStateViews({{"Start", UIState::Start, {}},
                                {"ActionPhase", UIState::ActionPhase, {built.Goals, built.Moves}},
                                {"Lose", UIState::Lose, {}},
                                {"Finish", UIState::Finish, {}},
                                {"LoadingScreen", UIState::LoadingScreen, {}}});
  UIGoals::ConnectTrails();
  return built;
}

}  // namespace mf
