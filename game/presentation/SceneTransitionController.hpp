#pragma once
#include <cstdint>
#include <random>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/platform/SceneLoader.hpp"
#include "engine/tween/Tween.hpp"
#include "game/content/FadeConfiguration.hpp"
#include "game/content/IntRange.hpp"
#include "game/services/LoadingScreenService.hpp"

namespace mf {

class CanvasGroup;
struct LoadingScreenDesign;
class Label;
class LevelTransitionController;
class Slider;
class World;

// The start-up loading screen: a bar and a percentage while the game scene loads, filled
// to 100 % over the tuned time, then faded out once the level curtain has covered the
// screen (or at once when the game manager dismisses it). Survives the change of scene.
class SceneTransitionController : public Component, public LoadingScreenService {
public:
  static inline ObjectRef<SceneTransitionController> Instance;

  // [SECTION] Design-time values, set before the object comes alive
  void SetScreenCg(CanvasGroup* group);
  void SetSlider(Slider* slider);
  void SetProgressText(Label* text);
  void SetProgressFormat(std::string format) { _progressFormat = std::move(format); }
  void SetActualSceneLoadingPercentRange(IntRange range) { _actualSceneLoadingPercentRange = range; }
  void SetProgressAppearConfig(FadeConfiguration config) { _progressAppearConfig = config; }
  void SetProgressDisappearConfig(FadeConfiguration config) { _progressDisappearConfig = config; }
  void SetIsLoadingTransition(bool value) { _isLoadingTransition = value; }
  // Seconds the bar takes from where real loading left it to 100 %.
  void SetLoadingScreenDuration(float seconds) { _loadingScreenDuration = seconds; }

  // Fades the screen in and starts loading the named scene in the background.
  void LoadScene(const std::string& sceneName);
  // Fades the screen out, raises LoadingComplete when this is the start-up screen, and
  // destroys it. A second call changes nothing.
  void Hide() override;

  float Bar() const;
  const std::string& Text() const;
  // The share of the bar real loading may fill, drawn when the load starts.
  float Cap() const { return _cap; }
  // The curtain has covered the screen since it appeared.
  bool CurtainCovered() const { return _curtainCovered; }
  bool Hiding() const { return _hiding; }

  // "Loading: {0}%" with the percentage in two decimals.
  static std::string FormatProgress(const std::string& format, float percent);

  // Takes the design values of the start-up record.
  void Configure(const LoadingScreenDesign& design, float loadingScreenDuration);

  // [SECTION] Default look: full screen above every layer, the name, the bar and the text.
  static SceneTransitionController& Create(World& world, const LoadingScreenDesign& design,
                                           float loadingScreenDuration);

protected:
  // When created: takes the slot, shows the screen opaque at 0 % and keeps it across scenes.
  void Awake() override;
  // Every frame: listens for the curtain from the moment it exists, and runs the loading.
  void Update() override;
  // On destruction: stops listening to the curtain.
  void OnDestroy() override;

private:
  enum class Phase { Idle, Loading, Filling, WaitingForScene, WaitingForCurtain, Done };
  void SetProgress(float bar);
  void Fade(const FadeConfiguration& config, std::function<void()> then);

  ObjectRef<CanvasGroup> _screenCg;
  ObjectRef<Slider> _slider;
  ObjectRef<Label> _progressText;
  std::string _progressFormat = "Loading: {0}%";
  IntRange _actualSceneLoadingPercentRange{60, 80};
  FadeConfiguration _progressAppearConfig;
  FadeConfiguration _progressDisappearConfig;
  bool _isLoadingTransition = true;
  float _loadingScreenDuration = 1.2f;

  Phase _phase = Phase::Idle;
  SceneLoadOperation _load;
  float _cap = 1.f;
  float _bar = 0.f;
  std::string _text;
  Tween _fill;
  Tween _fade;
  bool _hiding = false;
  bool _curtainCovered = false;
  ObjectRef<LevelTransitionController> _curtain;
  Subscription _curtainShown;
  // The cap is presentation: it must not move the game's own generator.
  std::mt19937 _rng;
};

}  // namespace mf
