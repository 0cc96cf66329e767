/*
 * Drives the start-up loading screen from the first fade to its own destruction. LoadScene starts
 * the load and draws a cap; Update then steps through the phases, moving the bar up to the cap
 * with the real load, tweening it to 100 %, and waiting for the scene and its curtain. Hide ends
 * it, called from Update, from the curtain's event or from outside, whichever comes first. Bar,
 * slider and text change together through SetProgress, and opacity changes after Awake go through
 * Fade.
 */
#include "game/presentation/SceneTransitionController.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/FramePacer.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Random.hpp"
#include "engine/platform/Trace.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "game/presentation/LevelTransitionController.hpp"
#include "game/presentation/LoadingScreenDesign.hpp"
#include "game/services/StaticPrefs.hpp"

namespace mf {

void SceneTransitionController::SetScreenCg(CanvasGroup* group) { _screenCg = group; }
void SceneTransitionController::SetSlider(Slider* slider) { _slider = slider; }
void SceneTransitionController::SetProgressText(Label* text) { _progressText = text; }
float SceneTransitionController::Bar() const { return _bar; }
const std::string& SceneTransitionController::Text() const { return _text; }

std::string SceneTransitionController::FormatProgress(const std::string& format, float percent) {
  const std::string number = fmt::format("{:.2f}", std::isfinite(percent) ? percent : 0.f);
  std::string out = format;
  for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + number.size()))
    out.replace(at, 3, number);
  return out;
}

void SceneTransitionController::Awake() {
  Instance = this;
  // Derived from the game's current seed without drawing from its generator, so the same seed
  // gives the same cap and the game's own sequence stays where it was.
  _rng.seed(static_cast<uint32_t>(Random::CurrentSeed() ^ 0x9e3779b9u));
  if (CanvasGroup* group = _screenCg.Get()) group->SetAlpha(1.f);
  SetProgress(0.f);
  if (!Owner().Parent()) GetWorld().KeepAcrossScenes(Owner());
}

void SceneTransitionController::OnDestroy() {
  // The subscription and both tweens hold callbacks that capture this object, so they are ended
  // before it goes away.
  _curtainShown.Reset();
  _fill.Kill();
  _fade.Kill();
}

// The text is made from the clamped value, so the label and the bar cannot disagree. The slider is
// set without notifying its listeners, as this is not player input.
void SceneTransitionController::SetProgress(float bar) {
  _bar = std::clamp(bar, 0.f, 1.f);
  _text = FormatProgress(_progressFormat, _bar * 100.f);
  if (Slider* slider = _slider.Get()) slider->SetValueWithoutNotify(_bar);
  if (Label* label = _progressText.Get()) label->SetText(_text);
}

// Replaces a running fade, so two tweens never pull at the same opacity, and starts from the
// opacity the group has now. Without a group `then` runs at once; Hide relies on this to finish
// even when there is nothing to fade.
void SceneTransitionController::Fade(const FadeConfiguration& config, std::function<void()> then) {
  _fade.Kill();
  CanvasGroup* group = _screenCg.Get();
  if (!group) {
    if (then) then();
    return;
  }
  // The tween's callbacks hold a checked reference instead of the raw pointer, because the group
  // may be destroyed while the fade still runs.
  ObjectRef<CanvasGroup> ref = group;
  _fade = Tweens::To([ref] { return ref ? ref->Alpha() : 0.f; },
                     [ref](float a) {
                       if (ref) ref->SetAlpha(a);
                     },
                     static_cast<float>(config.TargetAlpha()), config.Duration())
              .SetCurve(config.Curve())
              .SetLink(*this);
  if (then) _fade.OnComplete(std::move(then));
}

void SceneTransitionController::LoadScene(const std::string& sceneName) {
  Fade(_progressAppearConfig, {});
  _load = SceneLoader::LoadSceneAsync(sceneName);
  const int from = _actualSceneLoadingPercentRange.From(), to = _actualSceneLoadingPercentRange.To();
  // The distribution includes both ends, hence to - 1: a range of 60 to 80 draws 60 to 79, a cap
  // of 0.60 to 0.79. An empty range falls back to `from`, as the distribution needs its lower end
  // not above its upper one.
  const int percent = to > from ? std::uniform_int_distribution<int>(from, to - 1)(_rng) : from;
  _cap = static_cast<float>(percent) / 100.f;
  _phase = Phase::Loading;
}

void SceneTransitionController::Update() {
  // The curtain of the new scene may cover the screen long before the bar is full: listen
  // from the moment it exists and remember that it covered.
  if (!_curtain)
    if (LevelTransitionController* curtain = LevelTransitionController::Instance.Get()) {
      _curtain = curtain;
      _curtainShown = curtain->ShownEvent.Subscribe([this] {
        _curtainCovered = true;
        // Covers the case where the curtain closes after the bar is done. If it closes earlier,
        // the flag is kept and WaitingForCurtain acts on it.
        if (_phase == Phase::Done) Hide();
      });
    }

  switch (_phase) {
    case Phase::Idle:
    case Phase::Done: return;
    case Phase::Loading: {
      FramePacer::RequestFrame();  // the bar follows the load
      if (_load.IsDone()) {
        _phase = Phase::Filling;
        break;
      }
      // A reported progress of 0.9 already counts as a full load. For example, 0.45 gives p = 0.5,
      // and with a cap of 0.7 the bar stands at 0.35.
      const float p = std::clamp(_load.Progress() / 0.9f, 0.f, 1.f);
      SetProgress(_cap * p);
      if (std::abs(p - 1.f) < 0.01f) _phase = Phase::Filling;
      break;
    }
    case Phase::Filling:
      // The phase stays Filling while the tween runs, so this test keeps later frames from
      // starting another. The fill begins at the current bar, wherever loading left it.
      if (!_fill.IsActive()) {
        _fill = Tweens::Float(_bar, 1.f, _loadingScreenDuration, [this](float v) { SetProgress(v); })
                    .SetLink(*this)
                    .OnComplete([this] { _phase = Phase::WaitingForScene; });
        // With no duration the bar jumps to 100 % in this frame instead of waiting for the tween's
        // next step.
        if (_loadingScreenDuration <= 0.f) {
          _fill.Complete();
          SetProgress(1.f);
        }
      }
      break;
    case Phase::WaitingForScene:
      // Needed because filling may start at a progress near 0.9, so the bar can be full before the
      // load is done.
      if (_load.IsDone()) _phase = Phase::WaitingForCurtain;
      break;
    case Phase::WaitingForCurtain:
      if (_curtain) {
        _phase = Phase::Done;
        // If the curtain has not covered yet, the subscription made above calls Hide when it does.
        if (_curtainCovered) Hide();
      }
      break;
  }
}

// May be called in any phase. The flag is set first, so when Update or the curtain asks again
// during the fade, the fade is not restarted and completion is not reported twice.
void SceneTransitionController::Hide() {
  if (_hiding) return;
  _hiding = true;
  // The fading screen no longer stands between the player and the start screen.
  if (CanvasGroup* group = _screenCg.Get()) group->SetBlocksRaycasts(false);
  Fade(_progressDisappearConfig, [this] {
    if (_isLoadingTransition) {
      StaticPrefs::LoadingComplete = true;
      Trace::Event("loading complete");
    }
    GetWorld().Destroy(&Owner());
  });
}

// [SECTION] Default look

void SceneTransitionController::Configure(const LoadingScreenDesign& design, float loadingScreenDuration) {
  _progressFormat = design.ProgressFormat;
  _actualSceneLoadingPercentRange = design.ActualSceneLoadingPercentRange;
  _progressAppearConfig = design.ProgressAppearConfig;
  _progressDisappearConfig = design.ProgressDisappearConfig;
  _isLoadingTransition = design.IsLoadingTransition;
  _loadingScreenDuration = loadingScreenDuration;
}

SceneTransitionController& SceneTransitionController::Create(World& world, const LoadingScreenDesign& design,
                                                             float loadingScreenDuration) {
  GameObject& root = world.Create("LoadingScreen");
  root.SetActive(false);  // everything is set before it comes alive
  auto& canvas = root.AddComponent<Canvas>();
  canvas.SetSortOrder(2000);  // above the curtain, which covers behind it
  GameObject& screen = world.Create("Screen", &root.GetTransform());
  RectTransform::Of(screen).Stretch();
  auto& group = screen.AddComponent<CanvasGroup>();
  screen.AddComponent<Image>().SetColor({0.09f, 0.25f, 0.27f, 1.f});

  // Both anchors sit on one point, so `size` is the element's real size in canvas units and `at`
  // its offset from that point.
  auto place = [&](GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 at,
                   glm::vec2 size) -> GameObject& {
    GameObject& go = world.Create(name, &parent.GetTransform());
    RectTransform& rect = RectTransform::Of(go);
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(at);
    rect.SetSizeDelta(size);
    return go;
  };
  GameObject& nameGo = place(screen, "Name", {0.5f, 0.5f}, {0.f, 260.f}, {1000.f, 220.f});
  auto& name = nameGo.AddComponent<Label>();
  name.SetText("Mintfall");
  name.SetFont("Display");
  name.SetFontSize(170.f);

  GameObject& barGo = place(screen, "Bar", {0.5f, 0.5f}, {0.f, -40.f}, {760.f, 56.f});
  auto& back = barGo.AddComponent<Image>();
  // The radius is half the bar's height of 56, which makes the ends fully round.
  back.SetSprite(Sprite::RoundedRect(28.f));
  back.SetColor({0.04f, 0.12f, 0.14f, 1.f});
  GameObject& fill = world.Create("Fill", &barGo.GetTransform());
  RectTransform::Of(fill).Stretch();
  auto& fillImage = fill.AddComponent<Image>();
  fillImage.SetSprite(Sprite::RoundedRect(28.f));
  fillImage.SetColor({0.36f, 0.85f, 0.62f, 1.f});
  auto& slider = barGo.AddComponent<Slider>();
  slider.SetFillRect(&RectTransform::Of(fill));
  // The slider only displays progress; the player must not be able to drag it.
  slider.SetInteractable(false);

  GameObject& textGo = place(screen, "Progress", {0.5f, 0.5f}, {0.f, -130.f}, {900.f, 90.f});
  auto& text = textGo.AddComponent<Label>();
  text.SetFontSize(56.f);

  auto& controller = root.AddComponent<SceneTransitionController>();
  // Activating the root runs Awake, which already writes the opacity, the bar and the formatted
  // text, so the references and the design values have to be in place before it.
  controller.SetScreenCg(&group);
  controller.SetSlider(&slider);
  controller.SetProgressText(&text);
  controller.Configure(design, loadingScreenDuration);
  root.SetActive(true);
  return controller;
}

}  // namespace mf
