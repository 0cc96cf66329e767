#include "engine/tween/TweenManager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/time/Clock.hpp"
#include "engine/tween/TweenCore.hpp"

namespace mf {

namespace {
float Delta(float d) { return d > 0 && std::isfinite(d) ? d : 0.f; }
}  // namespace

TweenManager& TweenManager::Get() {
  static TweenManager manager;
  return manager;
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> core) { _tweens.push_back(std::move(core)); }

void TweenManager::Step(float gameDelta, float realDelta) {
  // The player's presentation speed: tweens run faster, the clocks do not.
  gameDelta = Delta(gameDelta) * Time::PresentationSpeed();
  realDelta = Delta(realDelta) * Time::PresentationSpeed();
  _stepping = true;
  // Tweens made by callbacks of this step are appended behind `count` and wait a step.
  size_t count = _tweens.size();
  for (size_t i = 0; i < count && i < _tweens.size(); ++i) {
    detail::TweenCore* core = _tweens[i].get();  // the list may grow, the core stays put
    if (core->Parent() || !core->Active()) {
      _dirty = true;
      continue;
    }
    core->Advance(core->RealTime() ? realDelta : gameDelta);
    if (!core->Active()) _dirty = true;
  }
  _stepping = false;
  Sweep();
}

void TweenManager::Sweep() {
  if (!_dirty) return;
  _dirty = false;
  std::erase_if(_tweens, [](const std::shared_ptr<detail::TweenCore>& core) {
    if (core->Parent()) return true;  // its sequence drives it now
    if (core->Active()) return false;
    core->Release();
    return true;
  });
}

void TweenManager::KillAll(bool complete) {
  size_t count = _tweens.size();
  for (size_t i = 0; i < count; ++i) {
    detail::TweenCore* core = _tweens[i].get();
    if (!core->Parent()) core->Kill(complete);
  }
  _dirty = true;
  if (!_stepping) Sweep();
}

void TweenManager::Clear() {
  if (_stepping) {  // the step is walking the list: empty it when the step ends
    KillAll(false);
    return;
  }
  auto tweens = std::move(_tweens);
  _tweens.clear();
  for (auto& core : tweens)
    if (!core->Parent()) core->Kill(false);
  for (auto& core : tweens)
    if (!core->Parent()) core->Release();
}

size_t TweenManager::ActiveCount() const {
  return static_cast<size_t>(std::count_if(_tweens.begin(), _tweens.end(), [](const auto& core) {
    return !core->Parent() && core->Active();
  }));
}

}  // namespace mf
