#include "game/ui/SettingsWindow.hpp"
#include "game/autoplay/AutoplayBot.hpp"

#include <fmt/format.h>

#include <array>
#include <cstdio>

#include "engine/platform/FramePacer.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/MainLoop.hpp"
#include "engine/render/Camera.hpp"
#include "engine/time/Clock.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISystem.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/Level.hpp"
#include "game/scenes/GameScene.hpp"
#include "game/scenes/StartScreen.hpp"
#include "game/sim/RulesBots.hpp"
#include "game/sim/SimRunner.hpp"
#include "game/ui/BoosterButton.hpp"
#include "game/ui/UIBoosters.hpp"
#include "game/tutorial/NewTutorial.hpp"
#include "game/tutorial/SkipTutorialHint.hpp"
#include "game/tutorial/TutorialOverlay.hpp"
#include "game/ui/UILoseScreen.hpp"
#include "game/ui/UIWinScreen.hpp"
#include "game/uikit/UIManager.hpp"

namespace mf {

namespace {
// A press is down in one frame and up in the next; the field takes a tap in the first.
constexpr int FramesAfterPress = 2;
// After a button press the screen hides: half a second of game time before the next press.
constexpr double SecondsAfterButton = 0.5;
}  // namespace

std::optional<AutoplayBot::Strategy> AutoplayBot::ParseStrategy(std::string_view name) {
  if (name == "greedy") return Strategy::Greedy;
  if (name == "random") return Strategy::Random;
  return std::nullopt;
}

void AutoplayBot::Start() {
  _lastProgress = Time::GameTime();
  Listen();
}

void AutoplayBot::Listen() {
  if (NewTutorial* tutorial = NewTutorial::Instance.Get(); tutorial && tutorial != _tutorial.Get()) {
    _tutorial = tutorial;
    _stages = tutorial->StageEntered.Subscribe([this](int32_t stage, int32_t count) {
      _lastProgress = Time::GameTime();
      Report(fmt::format("autoplay: {} stage {} of {}", CurrentLevelName(), stage + 1, count));
    });
  }
  UIManager* ui = UIManager::Instance.Get();
  if (!ui || ui == _listenedTo.Get()) return;
  _listenedTo = ui;
  _states = ui->EnterStateEvent.Subscribe([this](UIState state) { OnStateEntered(state); });
}

void AutoplayBot::OnStateEntered(UIState state) {
  _lastProgress = Time::GameTime();
  switch (state) {
    case UIState::ActionPhase: Report(fmt::format("autoplay: playing {}", CurrentLevelName())); break;
    case UIState::Finish:
      // The game manager saved the win before it entered Finish.
      ++_wins;
      Report(fmt::format("autoplay: {} won (win {})", CurrentLevelName(), _wins));
      if (_winsToQuit > 0 && _wins >= _winsToQuit) _quitting = true;
      break;
    case UIState::Lose: Report(fmt::format("autoplay: {} lost; retrying", CurrentLevelName())); break;
    default: break;
  }
}

void AutoplayBot::Update() {
  if (_failed) return;
  // The bot watches the screens every frame, as a player at the controls does.
  FramePacer::RequestFrame();
  Listen();  // started in the boot scene, it hears the game scene's UI once it exists
  const double now = Time::GameTime();
  const bool held = _hold && _hold();
  if (_quitting) {
    if (!held) MainLoop::RequestQuit();
    return;
  }
  if (_waitFrames > 0) {
    --_waitFrames;
    return;
  }
  if (now < _resumeAt) return;
  if (held) {
    _lastProgress = now;
    return;
  }
  const UIManager* ui = UIManager::Instance.Get();
  if (!ui) return;
  const UIState state = ui->CurrentState();
  if (TryPress(state)) {
    ++_presses;
    _lastProgress = now;
    Pressed.Raise(state);
    return;
  }
  if (now - _lastProgress > _patience) {
    _failed = true;
    const GameManager* manager = GameManager::Instance.Get();
    const bool nothingToPlay = state == UIState::Start && manager && !manager->HasLevelToPlay();
    Log::Error("autoplay: nothing to press for {:.0f} s of game time in the UI state {}{}; giving up", _patience,
               UIStateName(state), nothingToPlay ? " (the catalogue has no level to play)" : "");
    MainLoop::RequestQuit();
  }
}

bool AutoplayBot::TryPress(UIState state) {
  const UIManager* ui = UIManager::Instance.Get();
  if (const SettingsWindow* window = SettingsWindow::Instance.Get(); window && window->IsShown())
    return PressButton(window->CloseButton());
  if (const SettingsWindow* window = SettingsWindow::Instance.Get();
      window && state == UIState::ActionPhase && _settingsWanted && _settingsWanted() && GameScene::FieldAcceptsTaps())
    for (const Button* gear : window->OpenButtons())
      if (PressButton(gear)) return true;
  switch (state) {
    case UIState::Start: {
      const StartScreen* start = ui->TryElementByType<StartScreen>();
      return start && PressButton(start->PlayButton());
    }
    case UIState::ActionPhase: return TapField();
    case UIState::Finish: {
      const UIWinScreen* win = ui->TryElementByType<UIWinScreen>();
      // Like a player, the bot watches the reward reach the counter before collecting.
      const GameManager* manager = GameManager::Instance.Get();
      const bool rewarded = manager && manager->CoinsAddByLevel() > 0;
      if (win && rewarded && (win->ListCoins().empty() || win->CoinsToCounterSequence().IsActive())) return false;
      return win && PressButton(win->CollectButton());
    }
    case UIState::Lose: {
      const UILoseScreen* lose = ui->TryElementByType<UILoseScreen>();
      return lose && PressButton(lose->RetryButton());
    }
    case UIState::LoadingScreen: return false;
  }
  return false;
}

bool AutoplayBot::Pressable(const Button* button) {
  if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return false;
  GameObject& owner = button->Owner();
  const glm::vec2 centre = RectTransform::Of(owner).ScreenRect().Center();
  const GameObject* hit = UISystem::Get().Raycast(centre);
  return hit && (hit == &owner || hit->GetTransform().IsChildOf(owner.GetTransform()));
}

bool AutoplayBot::PressButton(const Button* button) {
  if (!Pressable(button)) return false;
  Press(RectTransform::Of(button->Owner()).ScreenRect().Center());
  _resumeAt = Time::GameTime() + SecondsAfterButton;
  return true;
}

bool AutoplayBot::UseBooster() {
  UIBoosters* panel = UIBoosters::Instance.Get();
  const PlayingField* field = GameScene::CurrentField();
  const Camera* camera = Camera::Main();
  if (!panel || !field || !camera) return false;
  if (panel->SelectedBooster() != BoosterType::None) {
    // Chosen: the touch on its target (or anywhere off the field, to let go of it).
    const FieldSlot* slot = _boosterTarget ? field->SlotAt(*_boosterTarget) : nullptr;
    _boosterTarget.reset();
    if (!slot) return false;
    Press(glm::vec2(camera->WorldToScreenPoint(slot->GetTransform().Position())));
    return true;
  }
  if (!field->TakesBooster()) return false;
  // A booster counts when it can be paid for, with a use or with coins.
  std::array<int32_t, 3> uses{};
  for (int b = 0; b < 3; ++b) uses[static_cast<size_t>(b)] = panel->CanAfford(static_cast<BoosterType>(b + 1)) ? 1 : 0;
  const auto pick = RulesBots::Booster(field->RulesState(), uses);
  if (pick && !panel->IsLocked(pick->Type)) {
    const BoosterButton* button = panel->ButtonForType(pick->Type);
    if (!button || !PressButton(button->MainButton())) return false;
    _boosterTarget = pick->At;
    return true;
  }
  if (!_boosterHintWanted || !_boosterHintWanted()) return false;
  // Only the hint's picture is wanted: any booster the player could choose shows it; its
  // target is then the bot's next ordinary tap.
  for (int b = 1; b <= 3; ++b) {
    const auto type = static_cast<BoosterType>(b);
    const BoosterButton* button = panel->ButtonForType(type);
    if (panel->IsLocked(type) || !panel->CanAfford(type) || !button) continue;
    if (PressButton(button->MainButton())) return true;
  }
  return false;
}

bool AutoplayBot::FollowTutorial(bool& handled) {
  handled = false;
  const NewTutorial* tutorial = NewTutorial::Instance.Get();
  if (!tutorial || !tutorial->Running()) return false;
  handled = true;
  // Like a player, the bot reads a stage before it acts: nothing while the next one is due.
  if (!tutorial->StageShown()) return false;
  if (tutorial->AwaitsSkip()) {
    const TutorialOverlay* overlay = tutorial->Overlay();
    if (!overlay || !overlay->SkipShown()) return false;
    GameObject& area = overlay->Skip().Owner();
    const glm::vec2 point = RectTransform::Of(area).ScreenRect().Center();
    const GameObject* hit = UISystem::Get().Raycast(point);
    if (!hit || !(hit == &area || hit->GetTransform().IsChildOf(area.GetTransform()))) return false;
    Press(point);
    _resumeAt = Time::GameTime() + SecondsAfterButton;
    return true;
  }
  // A booster stage waits for its button; the stage after it for the booster's use.
  if (const BoosterButton* button = tutorial->TargetButton()) return PressButton(button->MainButton());
  if (tutorial->AwaitsBooster()) {
    const UIBoosters* panel = UIBoosters::Instance.Get();
    const PlayingField* field = GameScene::CurrentField();
    const TutorialStageData* stage = tutorial->CurrentStage();
    if (!panel || !field || panel->SelectedBooster() == BoosterType::None || panel->UseRunning()) return false;
    std::optional<GridCoords> at;
    if (stage && stage->HasSlot) at = stage->Slot;
    if (!at)
      if (const auto choice = SimRunner::GreedyChoice(*field)) at = GridCoords{choice->first, choice->second};
    const FieldSlot* slot = at ? field->SlotAt(*at) : nullptr;
    if (!slot || !Camera::Main()) return false;
    Press(glm::vec2(Camera::Main()->WorldToScreenPoint(slot->GetTransform().Position())));
    return true;
  }
  // A locked stage takes a tap on its target only; an open one takes any merging tap.
  if (const auto target = tutorial->LockedTarget()) return TapSlot(*target);
  if (tutorial->AwaitsTap()) {
    handled = false;
    return false;
  }
  return false;
}

bool AutoplayBot::TapField() {
  bool handled = false;
  if (const bool pressed = FollowTutorial(handled); handled) return pressed;
  if (!GameScene::FieldAcceptsTaps()) return false;
  if ((_useBoosters || (_boosterHintWanted && _boosterHintWanted())) && UseBooster()) return true;
  const PlayingField* field = GameScene::CurrentField();
  if (!field) return false;
  const auto choice = _strategy == Strategy::Greedy ? SimRunner::GreedyChoice(*field) : SimRunner::RandomChoice(*field);
  if (!choice) return false;  // the field reshuffles when nothing can merge
  return TapSlot({choice->first, choice->second});
}

bool AutoplayBot::TapSlot(GridCoords coords) {
  if (!GameScene::FieldAcceptsTaps()) return false;
  const PlayingField* field = GameScene::CurrentField();
  const Camera* camera = Camera::Main();
  if (!field || !camera) return false;
  const FieldSlot* slot = field->SlotAt(coords);
  if (!slot) return false;
  const glm::vec2 point(camera->WorldToScreenPoint(slot->GetTransform().Position()));
  Press(point);
  return true;
}

void AutoplayBot::Press(glm::vec2 screenPoint) {
  Input::InjectPress(screenPoint.x, screenPoint.y);
  _waitFrames = FramesAfterPress;
}

void AutoplayBot::Report(const std::string& line) const {
  if (_report) {
    _report(line);
    return;
  }
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);  // whoever watches the run reads it as it happens
}

std::string AutoplayBot::CurrentLevelName() const {
  const GameManager* manager = GameManager::Instance.Get();
  const Level* level = manager ? manager->CurLevel() : Level::Current();
  return level ? level->Owner().Name() : "no level";
}

}  // namespace mf
