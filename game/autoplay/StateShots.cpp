#include "game/autoplay/StateShots.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/platform/Log.hpp"
#include "engine/platform/MainLoop.hpp"
#include "engine/platform/Screenshot.hpp"
#include "engine/render/RenderHooks.hpp"
#include "engine/time/Clock.hpp"
#include "game/uikit/UIManager.hpp"

namespace mf {

namespace {
constexpr UIState ShotStates[] = {UIState::Start, UIState::ActionPhase, UIState::Lose, UIState::Finish};
}

std::string StateShots::Add(std::string_view request) {
  const size_t eq = request.find('=');
  const std::string_view name = request.substr(0, eq);
  const auto* state =
      std::find_if(std::begin(ShotStates), std::end(ShotStates), [&](UIState s) { return UIStateName(s) == name; });
  if (eq == std::string_view::npos || eq + 1 == request.size() || state == std::end(ShotStates))
    return fmt::format("'{}' is not STATE=FILE with STATE one of Start, ActionPhase, Lose, Finish", request);
  for (const Shot& shot : _shots)
    if (shot.State == *state) return fmt::format("{} is given twice", name);
  _shots.push_back({*state, std::string(request.substr(eq + 1))});
  return "";
}

void StateShots::Frame(UIState state, double now) {
  if (!_tracking || state != _state) {
    _tracking = true;
    _state = state;
    _since = now;
  }
  if (now - _since < Delay - 1e-9) return;
  for (Shot& shot : _shots) {
    if (shot.Written || shot.State != state) continue;
    shot.Written = true;  // once, written or not
    std::string error;
    if (!_writer || !_writer(shot.Path, error)) {
      Log::Error("--shot-on {}: {}", UIStateName(state), error.empty() ? "no picture to write" : error);
      _failed = true;
    }
  }
}

bool StateShots::Waiting(UIState state) const {
  return std::any_of(_shots.begin(), _shots.end(), [&](const Shot& s) { return !s.Written && s.State == state; });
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
  // After every overlay: the picture as the player sees it.
  MainLoop::AddHook(
      FrameStage::RenderOverlay,
      [this](const FrameInfo&) {
        if (const UIManager* ui = UIManager::Instance.Get()) Frame(ui->CurrentState(), Time::GameTime());
      },
      std::numeric_limits<int>::max());
}

}  // namespace mf
