/*
 * Writes one picture for each requested screen once that screen has been up for a set delay. Add
 * parses the requests; Install then hooks two points of the frame: before the update it keeps
 * frames coming while a shot is outstanding, and after the overlays it passes the current screen
 * to Frame, which times the stay and writes. A shot counts as done after one attempt, so a failed
 * write shows in `_failed` and not in AllWritten or Waiting.
 */
#include "game/autoplay/StateShots.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/platform/FramePacer.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/MainLoop.hpp"
#include "engine/platform/Screenshot.hpp"
#include "engine/render/RenderHooks.hpp"
#include "engine/time/Clock.hpp"
#include "game/tutorial/NewTutorial.hpp"
#include "game/ui/SettingsWindow.hpp"
#include "game/ui/UIBoosters.hpp"
#include "game/uikit/UIManager.hpp"

namespace mf {

namespace {
constexpr std::string_view ShotScreens[] = {"Start", "ActionPhase", "Lose", "Finish", "Settings", "BoosterHint"};
constexpr std::string_view TutorialPrefix = "Tutorial";
}

std::string StateShots::Add(std::string_view request) {
  const size_t eq = request.find('=');
  const std::string_view name = request.substr(0, eq);
  const auto* screen = std::find(std::begin(ShotScreens), std::end(ShotScreens), name);
  // A tutorial stage: "Tutorial1" (its first stage), "Tutorial1.2" (its second).
  const bool stage = name.size() > TutorialPrefix.size() && name.substr(0, TutorialPrefix.size()) == TutorialPrefix &&
                     name.find_first_of(" =") == std::string_view::npos;
  // An empty file part is refused too: "Lose=" has its '=' at index 4 and a size of 5, so eq + 1
  // equals the size.
  if (eq == std::string_view::npos || eq + 1 == request.size() || (screen == std::end(ShotScreens) && !stage))
    return fmt::format(
        "'{}' is not STATE=FILE with STATE one of Start, ActionPhase, Lose, Finish, Settings, BoosterHint or a tutorial stage "
        "such as Tutorial1",
        request);
  for (const Shot& shot : _shots)
    if (shot.Screen == name) return fmt::format("{} is given twice", name);
  // The split is at the first '=', so "Lose=a=b.png" keeps "a=b.png" as its path.
  _shots.push_back({std::string(name), std::string(request.substr(eq + 1))});
  return "";
}

void StateShots::Frame(std::string_view state, double now) {
  // A change of screen restarts the wait, so time spent on an earlier visit does not count towards
  // Delay.
  if (!_tracking || state != _screen) {
    _tracking = true;
    _screen = std::string(state);
    _since = now;
  }
  // The small slack keeps a rounding error in the subtraction from costing one more frame.
  if (now - _since < Delay - 1e-9) return;
  for (Shot& shot : _shots) {
    if (shot.Written || shot.Screen != state) continue;
    shot.Written = true;  // once, written or not
    std::string error;
    if (!_writer || !_writer(shot.Path, error)) {
      Log::Error("--shot-on {}: {}", state, error.empty() ? "no picture to write" : error);
      _failed = true;
    }
  }
}

bool StateShots::Waiting(std::string_view screen) const {
  return std::any_of(_shots.begin(), _shots.end(), [&](const Shot& s) { return !s.Written && s.Screen == screen; });
}

// The first match wins: an open settings window comes before a tutorial stage, that before the
// booster hint, and the plain UI state is last.
std::string_view StateShots::CurrentScreen() {
  if (const SettingsWindow* window = SettingsWindow::Instance.Get(); window && window->IsShown()) return "Settings";
  // Static because the returned view points into it; a later call may overwrite the text, so
  // whoever keeps it must copy it, as Frame does.
  static std::string stage;
  if (const NewTutorial* tutorial = NewTutorial::Instance.Get()) {
    stage = tutorial->ScreenName();
    if (!stage.empty()) return stage;
  }
  if (const UIBoosters* panel = UIBoosters::Instance.Get(); panel && panel->HintVisible()) return "BoosterHint";
  const UIManager* ui = UIManager::Instance.Get();
  return ui ? UIStateName(ui->CurrentState()) : "";
}

bool StateShots::AllWritten() const {
  return std::all_of(_shots.begin(), _shots.end(), [](const Shot& s) { return s.Written; });
}

void StateShots::Install() {
  RenderHooks::NoteCapturing();  // the pictures show the frame as smoothed for a player
  if (!_writer)
    _writer = [](const std::string& path, std::string& error) {
      const FrameInfo& info = MainLoop::Info();
      return Screenshot::WritePng(path, info.DrawableWidth, info.DrawableHeight, error);
    };
  // A picture still to take: every frame is drawn, so it is taken on time.
  MainLoop::AddHook(FrameStage::PreUpdate, [this](const FrameInfo&) {
    if (!AllWritten()) FramePacer::RequestFrame();
  });
  // After every overlay: the picture as the player sees it.
  MainLoop::AddHook(
      FrameStage::RenderOverlay,
      [this](const FrameInfo&) {
        if (std::string_view screen = CurrentScreen(); !screen.empty()) Frame(screen, Time::GameTime());
      },
      std::numeric_limits<int>::max());
}

}  // namespace mf
