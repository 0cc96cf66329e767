#include "engine/anim/AnimationSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationPlayer.hpp"
#include "engine/time/Clock.hpp"

namespace mf {

namespace {
constexpr size_t NoSlot = static_cast<size_t>(-1);
}

AnimationSystem& AnimationSystem::Get() {
  // Never destroyed: players in worlds torn down at exit still unregister safely.
  static auto* system = new AnimationSystem();
  return *system;
}

void AnimationSystem::Register(AnimationPlayer* player) {
  if (player->_systemSlot != NoSlot) return;
  player->_systemSlot = _players.size();
  _players.push_back(player);
}

void AnimationSystem::Unregister(AnimationPlayer* player) {
  if (player->_systemSlot == NoSlot) return;
  _players[player->_systemSlot] = nullptr;
  player->_systemSlot = NoSlot;
  _holes = true;
}

void AnimationSystem::Step(float deltaTime) {
  // Clips play at the player's presentation speed; their lengths, as waited for, shrink
  // with it through the scheduler.
  float delta = deltaTime > 0 && std::isfinite(deltaTime) ? deltaTime * Time::PresentationSpeed() : 0.f;
  _stepping = true;
  size_t count = _players.size();  // players that join now wait for the next step
  for (size_t i = 0; i < count; ++i)
    if (AnimationPlayer* player = _players[i]) player->Advance(delta);
  _stepping = false;

  if (!_holes) return;
  _holes = false;
  std::erase(_players, nullptr);
  for (size_t i = 0; i < _players.size(); ++i) _players[i]->_systemSlot = i;
}

size_t AnimationSystem::PlayerCount() const {
  return static_cast<size_t>(std::count_if(_players.begin(), _players.end(), [](auto* p) { return p != nullptr; }));
}

void AnimationSystem::CountMoving(size_t& moving, size_t& ambient) const {
  moving = ambient = 0;
  for (const AnimationPlayer* player : _players)
    if (player && player->Moving()) ++(player->Ambient() ? ambient : moving);
}

}  // namespace mf
