/*
 * Presents the level reward as a chain of timed steps and tells the UI manager when the player has
 * collected it. Show starts the screen animation, the reward counter and the button timer; the
 * counter's completion callback leads to SpawnCoins, which puts the whole coin flight into one
 * sequence. A click starts the hide animations, and the clip event ending the screen's one reaches
 * OnEndHideAnim, which cleans up and hands over. The coin list, the sequence and the skip flag
 * together tell SkipWaits how far the flight has got. Create builds the default object tree.
 */
#include "game/audio/SoundService.hpp"
#include "game/ui/UIWinScreen.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/common/TransformExtensions.hpp"
#include "engine/input/Input.hpp"
#include "game/common/ComfortSettings.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/content/WinScreenJuice.hpp"
#include "game/flow/GameManager.hpp"
#include "game/localization/LocalizeTextComponent.hpp"
#include "game/ui/UICoins.hpp"
#include "game/ui/UIConfetti.hpp"
#include "game/ui/UIWinScreenCoins.hpp"
#include "game/uikit/UIManager.hpp"

namespace mf {

const int UIWinScreen::ShowKeyHash = Animator::StringToHash("Show");
const int UIWinScreen::HideKeyHash = Animator::StringToHash("Hide");

namespace {
constexpr const char* CoinTemplateName = "WinScreenCoin";

// Serves both as the registered template and as MakeCoin's fallback, so a coin looks the same
// either way. Raycasts are off so that coins passing over the collect button don't take its taps.
void BuildCoin(GameObject& coin) {
  RectTransform::Of(coin).SetSizeDelta({72.f, 72.f});
  auto& image = coin.AddComponent<Image>();
  image.SetSprite(Sprite::Circle());
  image.SetColor({0.98f, 0.77f, 0.22f, 1.f});
  image.SetRaycastTarget(false);
}

void PlayHaptic() {
  if (GameManager* manager = GameManager::Instance.Get()) manager->PlayHaptic(HapticPreset::LightImpact);
}
}  // namespace

// [SECTION] Design-time values

void UIWinScreen::SetAnimator(Animator* animator) {
  _animator = animator;
  // Before Awake the pointer is just stored, since Awake subscribes to whatever is set by then. A
  // later change has to subscribe again, or events would still come from the old animator.
  if (_awoken) Listen();
}
void UIWinScreen::SetWinScreenCoins(UIWinScreenCoins* coins) { _winScreenCoins = coins; }
void UIWinScreen::SetCollectButton(Button* button, Animator* buttonAnimator) {
  _btnCollect = button;
  _btnCollectAnimator = buttonAnimator ? buttonAnimator
                        : button       ? button->Owner().GetComponentInChildren<Animator>(true)
                                       : nullptr;
  if (_awoken) Listen();
}
void UIWinScreen::SetCanvas(GameObject* parentOfCoins) { _canvas = parentOfCoins; }
void UIWinScreen::SetCoinStartPos(GameObject* marker) { _coinStartPos = marker; }
void UIWinScreen::SetCoinNeedPos(GameObject* marker) { _coinNeedPos = marker; }
Button* UIWinScreen::CollectButton() const { return _btnCollect.Get(); }

// Tuning given through SetJuice wins over the settings. The result can be null, and callers must
// cope: Show then uses a button delay of 0, and SpawnCoins makes no coins.
const WinScreenJuice* UIWinScreen::Juice() const {
  if (_juice) return _juice;
  const SettingsFacade* settings = SettingsFacade::Instance();
  return settings ? &settings->JuiceSettings().WinScreen() : nullptr;
}

// [SECTION] Lifecycle

void UIWinScreen::Awake() {
  Instance = this;
  _awoken = true;
  Listen();
}

// Drops the old subscriptions before adding new ones, so it can be called repeatedly without a
// click or clip event being handled twice. A missing button or animator is simply not listened to.
void UIWinScreen::Listen() {
  _listening.Clear();
  if (Button* button = _btnCollect.Get()) _listening += button->OnClick.Subscribe([this] { OnCollectClick(); });
  if (Animator* animator = _animator.Get())
    _listening += animator->EventFired.Subscribe([this](const std::string& method) {
      // The animator reports clip events by name, so this string must match the one
      // DefaultScreenController puts into the hide clip. Without that event a collected screen
      // would never reach OnEndHideAnim.
      if (method == EndHideMethod) OnEndHideAnim();
    });
}

void UIWinScreen::Show() {
  UIElement::Show();
  if (UIConfetti* confetti = _confetti.Get()) {
    confetti->Clear();
    confetti->Burst(ConfettiPieces);
  }
  if (Animator* animator = _animator.Get()) animator->SetTrigger(ShowKeyHash);
  // The flight waits for the counter's own show animation: SpawnCoins runs from its completion
  // callback, and the coins stay invisible for another SpawnDelay after that.
  if (UIWinScreenCoins* coins = _winScreenCoins.Get()) coins->Show([this] { SpawnCoins(SpawnDelay); });
  if (Button* button = _btnCollect.Get()) button->Owner().SetActive(false);

  // A skip left over from an earlier showing must not cut this flight short.
  _skipFlight = false;
  const WinScreenJuice* juice = Juice();
  // Showing again while the timer runs would otherwise leave two pending calls. The new delay
  // counts from this Show, independently of the coin flight, so the button may appear while coins
  // are still moving.
  CancelInvoke("ShowCollectButton");
  Invoke("ShowCollectButton", juice ? juice->ContinueButtonDelay() : 0.f, [this] { ShowCollectButton(); });
}

void UIWinScreen::ShowCollectButton() {
  if (Button* button = _btnCollect.Get()) button->Owner().SetActive(true);
  if (Animator* animator = _btnCollectAnimator.Get()) animator->Play(ShowKeyHash, 0.f);
}

void UIWinScreen::Update() {
  // Once collect has been clicked the screen is on its way out, and further taps must not finish
  // the flight or bring the button back.
  if (ComfortSettings::TapToSkip() && !_buttonClicked && Input::RawPointerDown()) SkipWaits();
}

// Handles three phases of the flight. While the sequence is active it is completed; with no coins
// made yet the wish is kept in _skipFlight for SpawnCoins; after the flight the list still has
// entries, so nothing happens to it. The button wait is treated separately, because either one can
// end first.
void UIWinScreen::SkipWaits() {
  if (_coinsToCounterSequence.IsActive())
    _coinsToCounterSequence.Complete();  // every arrival counts, then the coins go
  else if (_listCoins.empty())
    _skipFlight = true;
  // The check keeps later taps from replaying the button's show animation, and cancelling the
  // timer keeps it from doing so when its delay runs out.
  if (IsInvoking("ShowCollectButton")) {
    CancelInvoke("ShowCollectButton");
    ShowCollectButton();
  }
}

void UIWinScreen::Hide() {
  UIElement::Hide();
  // Rearms the button for the next win, because OnCollectClick ignores clicks while this is set.
  _buttonClicked = false;
  CancelInvoke("ShowCollectButton");
  // The sequence is stopped before its coins are destroyed, since its tweens hold their
  // transforms. Killing it, unlike completing it, leaves the remaining coins uncounted.
  _coinsToCounterSequence.Kill();
  DestroyCoins();
  if (UIConfetti* confetti = _confetti.Get()) confetti->Clear();
}

// Starts the way out but doesn't leave yet: the screen stays until its hide clip fires the end
// event. The flag makes a double click harmless, so one showing gives one haptic and one set of
// hide animations.
void UIWinScreen::OnCollectClick() {
  if (_buttonClicked) return;
  _buttonClicked = true;
  PlayHaptic();
  // The button is played by state because its default controller has no transitions, while the
  // screen's controller moves between states on triggers.
  if (Animator* animator = _btnCollectAnimator.Get()) animator->Play(HideKeyHash, 0.f);
  if (Animator* animator = _animator.Get()) animator->SetTrigger(HideKeyHash);
  if (UIWinScreenCoins* coins = _winScreenCoins.Get()) coins->Hide();
}

void UIWinScreen::OnEndHideAnim() {
  Hide();  // deactivates, stops the flight and removes its coins
  // Comes after Hide, so the flight, coins and click flag are already reset when the manager moves
  // on.
  if (UIManager* ui = UIManager::Instance.Get()) ui->OnEndScreenBtnClick();
}

// [SECTION] The reward flight

GameObject* UIWinScreen::MakeCoin(GameObject* parent, const glm::vec3& position) {
  Transform* parentTransform = parent ? &parent->GetTransform() : nullptr;
  // An unregistered name falls through to the built-in coin instead of failing. A null parent
  // places the coin without a parent transform.
  if (!_coinTemplate.empty() && Templates::Has(_coinTemplate))
    return GetWorld().Instantiate(_coinTemplate, parentTransform, position);
  return &GetWorld().Instantiate(BuildCoin, parentTransform, position, "FlyCoin");
}

// Can run after the flight has already destroyed its coins: their references then give null and
// are skipped, and the list is emptied in either case.
void UIWinScreen::DestroyCoins() {
  for (FlyCoin& coin : _listCoins)
    if (GameObject* go = coin.Coin.Get()) GetWorld().Destroy(go);
  _listCoins.clear();
}

// Creates every coin first and then schedules them all on one sequence, so that a single Kill or
// Complete governs the whole flight. The delay is in seconds from now, and all times below are
// measured from the sequence's start.
void UIWinScreen::SpawnCoins(float delay) {
  // A second win before the first flight was collected starts afresh.
  _coinsToCounterSequence.Kill();
  DestroyCoins();
  _coinsToCounterSequence = Sequence::Create();
  _coinsToCounterSequence.SetLink(*this);

  const GameManager* manager = GameManager::Instance.Get();
  const int32_t reward = manager ? manager->CoinsAddByLevel() : 0;
  const WinScreenJuice* juice = Juice();
  if (reward <= 0 || !juice) return;
  const CoinsConfiguration& c = juice->CoinsConfiguration();

  GameObject* startMarker = _coinStartPos.Get();
  GameObject* needMarker = _coinNeedPos.Get();
  // World positions are read once here. Coins fly to where the counter is at this moment and don't
  // follow it if it moves later. Without a start marker the screen's own position is used, and
  // without a target the coins return to their start.
  const glm::vec3 start = startMarker ? startMarker->GetTransform().Position() : GetTransform().Position();
  const glm::vec3 need = needMarker ? needMarker->GetTransform().Position() : start;

  for (int32_t i = 0; i < reward; ++i) {
    GameObject* coin = MakeCoin(_canvas.Get(), start);
    if (!coin) continue;
    const int x = c.XPositionRange().Random();
    const int y = c.YPositionRange().Random();
    // Scale zero hides the coin until the callback at `delay` sets it to one; the object itself
    // exists from now on.
    coin->GetTransform().SetLocalScale(glm::vec3(0.f));
    coin->GetTransform().SetPosition(start);
    // Each coin gets its own random offset from the start. With start (100, 200, 0), x = -40 and y
    // = 25 it scatters to (60, 225, 0).
    _listCoins.push_back({coin, start + glm::vec3(static_cast<float>(x), static_cast<float>(y), 0.f)});
  }

  Sequence& sequence = _coinsToCounterSequence;
  // Example with delay 0.75, initial delay 0.1, scatter 0.3, pause 0.2 and flight 0.5: t0 is 0.85,
  // the second move starts at 1.35 and the coin arrives at 1.85. The two durations are drawn per
  // coin, so arrivals are spread out.
  const float t0 = c.MoveToInitDelay() + delay;
  const BounceConfiguration& bounce = c.BounceOnReachEnd();
  float firstArrival = std::numeric_limits<float>::max();
  for (FlyCoin& flyCoin : _listCoins) {
    GameObject* coin = flyCoin.Coin.Get();
    if (!coin) continue;
    Transform& t = coin->GetTransform();
    // Callbacks hold a reference instead of the raw pointer, because the coin may be destroyed
    // before they run.
    ObjectRef<GameObject> ref = coin;
    const float toScatter = c.MoveToInitDuration().Random();
    const float toCounter = c.MoveToEndDuration().Random();
    const float endStart = t0 + toScatter + c.MoveToEndDelay();
    const float arrival = endStart + toCounter;
    firstArrival = std::min(firstArrival, arrival);

    sequence.InsertCallback(delay, [ref] {
      if (GameObject* go = ref.Get()) go->GetTransform().SetLocalScale(glm::vec3(1.f));
    });
    sequence.Insert(
        t0, TransformExtensions::PositionTo(t, start, flyCoin.CustomInitPosition, c.MoveToInitCurve(), toScatter));
    sequence.Insert(
        endStart, TransformExtensions::PositionTo(t, flyCoin.CustomInitPosition, need, c.MoveToEndCurve(), toCounter));
    sequence.InsertCallback(arrival, [] {
      PlayHaptic();
      // The counter is looked up on arrival and not captured, so a missing one is tolerated. Each
      // arrival adds 1: a reward of 3 with three coins made raises the shown number by 3.
      if (UICoins* counter = UICoins::Instance.Get()) counter->ForceUpdateText(1);
    });
    sequence.Insert(arrival,
                    Tweens::PunchScale(t, bounce.Punch(), bounce.Duration(), bounce.Vibrato(), bounce.Elasticity()));
  }
  if (!_listCoins.empty()) {
    // The sound plays once for the whole flight, with the earliest coin: arrivals at 1.85 and 1.6
    // give 1.6. The guard matters because firstArrival still holds the largest float when no coin
    // was made.
    sequence.InsertCallback(firstArrival, [this] {
      SoundService::Get().Play(*this, _incrementCoinsCounterSoundProfile);
    });
  }
  // The objects go when the flight ends; the list stays until the screen has hidden.
  sequence.OnComplete([this] {
    // Keeping the entries lets SkipWaits tell a finished flight from one that hasn't begun;
    // clearing them here would make a late tap set _skipFlight.
    for (FlyCoin& coin : _listCoins)
      if (GameObject* go = coin.Coin.Get()) GetWorld().Destroy(go);
  });
  // Must come last, when all tweens, callbacks and the completion handler are in place, so that a
  // skipped flight still counts its coins. Exchanging the flag uses up the request.
  if (std::exchange(_skipFlight, false)) sequence.Complete();
}

// [SECTION] Default look

std::shared_ptr<const AnimatorController> UIWinScreen::DefaultScreenController() {
  // Built on the first call and shared by all later callers, hence const.
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    auto show = std::make_shared<AnimationClip>("ScreenShow", 0.3f);
    show->AddOpacityTrack("", {{0.f, 0.f}, {0.3f, 1.f}});
    auto hide = std::make_shared<AnimationClip>("ScreenHide", 0.3f);
    hide->AddOpacityTrack("", {{0.f, 1.f}, {0.3f, 0.f}});
    // Placed at the clip's full length, so the screen has faded out completely before
    // OnEndHideAnim deactivates it.
    hide->AddEvent(0.3f, EndHideMethod);
    c->AddClip(show);
    c->AddClip(hide);
    c->AddState("Idle");
    c->AddState("Show", "ScreenShow");
    c->AddState("Hide", "ScreenHide");
    // The wildcard source lets either trigger act from whatever state is current, including a hide
    // requested while the show is still playing.
    c->AddTransition("*", "Show", "Show");
    c->AddTransition("*", "Hide", "Hide");
    return c;
  }();
  return controller;
}

std::shared_ptr<const AnimatorController> UIWinScreen::DefaultButtonController() {
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    auto show = std::make_shared<AnimationClip>("ButtonShow", 0.3f);
    // Overshoots to 1.1 at 0.2 s and settles at 1 by 0.3 s. The hide clip carries no event,
    // because leaving depends on the screen's animation alone.
    show->AddTrack("", TrackProperty::LocalScale, {{0.f, {0, 0, 1}}, {0.2f, {1.1f, 1.1f, 1}}, {0.3f, {1, 1, 1}}});
    auto hide = std::make_shared<AnimationClip>("ButtonHide", 0.2f);
    hide->AddTrack("", TrackProperty::LocalScale, {{0.f, {1, 1, 1}}, {0.2f, {0, 0, 1}}});
    c->AddClip(show);
    c->AddClip(hide);
    c->AddState("Idle");
    c->AddState("Show", "ButtonShow");
    c->AddState("Hide", "ButtonHide");
    return c;
  }();
  return controller;
}

namespace {
// Both anchors are the same point, so the element keeps the given size whatever the parent's size,
// and the position is an offset from that point.
GameObject& Element(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  GameObject& go = parent.GetWorld().Create(name, &parent.GetTransform());
  RectTransform& rect = RectTransform::Of(go);
  rect.SetAnchors(anchor, anchor);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return go;
}

LocalizeTextComponent& Text(GameObject& go, const std::string& term, float size) {
  auto& label = go.AddComponent<Label>();
  label.SetFontSize(size);
  label.SetFont("Bold");
  auto& text = go.AddComponent<LocalizeTextComponent>();
  text.SetUiLabel(&label);
  text.SetTerm(term);
  return text;
}
}  // namespace

UIWinScreen& UIWinScreen::Create(GameObject& parent, UICoins* counter) {
  Templates::Register(CoinTemplateName, BuildCoin);
  World& world = parent.GetWorld();
  GameObject& root = world.Create("UIWinScreen", &parent.GetTransform());
  root.SetActive(false);  // everything is set before it comes alive
  RectTransform::Of(root).Stretch();
  // Starts transparent, matching the first key of the show clip, so nothing flashes up before the
  // animation runs.
  root.AddComponent<CanvasGroup>().SetAlpha(0.f);
  // The backdrop is a child: the screen animation fades the group, and the backdrop keeps
  // its own translucency under it, so the won field shows through.
  GameObject& backdropGo = world.Create("Backdrop", &root.GetTransform());
  RectTransform::Of(backdropGo).Stretch();
  backdropGo.AddComponent<Image>().SetColor({0.03f, 0.16f, 0.2f, 0.5f});
  UIConfetti& confetti = UIConfetti::Create(root);
  auto& animator = root.AddComponent<Animator>();
  animator.SetController(DefaultScreenController());

  // A ribbon under the title, in the play button's green.
  GameObject& ribbon = Element(root, "Ribbon", {0.5f, 0.5f}, {0.f, 420.f}, {980.f, 210.f});
  auto& ribbonImage = ribbon.AddComponent<Image>();
  ribbonImage.SetSprite(Sprite::RoundedRect(100.f));
  ribbonImage.SetColor({0.27f, 0.74f, 0.42f, 0.95f});
  ribbonImage.SetRaycastTarget(false);
  GameObject& title = Element(root, "Title", {0.5f, 0.5f}, {0.f, 420.f}, {900.f, 160.f});
  LocalizeTextComponent& titleText = Text(title, "Level Complete", 96.f);
  if (Label* label = title.GetComponent<Label>()) label->SetOutline({true, {0.08f, 0.3f, 0.15f, 1.f}, 5.f});
  // A golden disc behind the reward counter.
  GameObject& glow = Element(root, "Glow", {0.5f, 0.5f}, {0.f, 150.f}, {300.f, 300.f});
  auto& glowImage = glow.AddComponent<Image>();
  glowImage.SetSprite(Sprite::Circle());
  glowImage.SetColor({1.f, 0.85f, 0.35f, 0.35f});
  glowImage.SetRaycastTarget(false);

  GameObject& counterSpot = Element(root, "Reward", {0.5f, 0.5f}, {0.f, 150.f}, {420.f, 140.f});
  UIWinScreenCoins& coins = UIWinScreenCoins::Create(counterSpot);

  GameObject& buttonGo = Element(root, "Collect", {0.5f, 0.f}, {0.f, 380.f}, {520.f, 150.f});
  auto& buttonImage = buttonGo.AddComponent<Image>();
  buttonImage.SetSprite(Sprite::RoundedRect(60.f));
  buttonImage.SetColor({0.27f, 0.74f, 0.42f, 1.f});
  auto& button = buttonGo.AddComponent<Button>();
  button.SetPressedScale(0.95f);
  auto& buttonAnimator = buttonGo.AddComponent<Animator>();
  buttonAnimator.SetController(DefaultButtonController());
  GameObject& buttonLabel = world.Create("Label", &buttonGo.GetTransform());
  RectTransform::Of(buttonLabel).Stretch();
  LocalizeTextComponent& buttonText = Text(buttonLabel, "Collect", 64.f);

  // Zero-sized marker at the same anchor and offset as the "Reward" element, which makes coins
  // leave from the middle of the counter. Move both together.
  GameObject& start = Element(root, "CoinStart", {0.5f, 0.5f}, {0.f, 150.f}, {0.f, 0.f});
  // The target is a child of the coin counter and so moves with it between layouts. Without a
  // counter, the start marker doubles as the target below.
  GameObject* need = counter ? &world.Create("CoinTarget", &counter->GetTransform()) : nullptr;
  if (need) RectTransform::Of(*need).SetSizeDelta({0.f, 0.f});

  auto& screen = root.AddComponent<UIWinScreen>();
  screen.SetAnimator(&animator);
  screen.SetWinScreenCoins(&coins);
  screen.SetCollectButton(&button, &buttonAnimator);
  screen.SetCanvas(&root);
  screen.SetConfetti(&confetti);
  screen.SetCoinTemplate(CoinTemplateName);
  screen.SetCoinStartPos(&start);
  screen.SetCoinNeedPos(need ? need : &start);
  if (const SettingsFacade* settings = SettingsFacade::Instance())
    screen.SetIncrementCoinsCounterSoundProfile(settings->JuiceSettings().InteractionSounds().MergeSound());
  root.SetActive(true);  // comes alive with everything set; the UI manager hides it
  titleText.UpdateText();
  buttonText.UpdateText();
  return screen;
}

}  // namespace mf
