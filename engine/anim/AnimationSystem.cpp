#include "engine/anim/AnimationSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationPlayer.hpp"
#include "engine/time/Clock.hpp"

namespace mf {

AnimationSystem& AnimationSystem::Get() {
  // Never destroyed: players in worlds torn down at exit still unregister safely.
  static auto* system = new AnimationSystem();
  return *system;
}

size_t AnimationSystem::Find(uint64_t sequence) const {
  auto it = std::lower_bound(_entries.begin(), _entries.end(), sequence,
                             [](const Entry& e, uint64_t s) { return e.Sequence < s; });
  return static_cast<size_t>(it - _entries.begin());
}

void AnimationSystem::Register(AnimationPlayer* player) {
  if (player->_registered) return;
  player->_registered = true;
  player->_resting = false;
  player->_sequence = _nextSequence++;
  ++_registered;
  _entries.push_back({player->_sequence, player});
}

void AnimationSystem::Leave(AnimationPlayer* player) {
  const size_t at = Find(player->_sequence);
  if (at < _entries.size() && _entries[at].Player == player) {
    _entries[at].Player = nullptr;
    _holes = true;
  }
}

void AnimationSystem::Unregister(AnimationPlayer* player) {
  if (!player->_registered) return;
  if (!player->_resting) Leave(player);
  player->_registered = false;
  player->_resting = false;
  --_registered;
}

void AnimationSystem::Wake(AnimationPlayer* player) {
  if (!player->_registered || !player->_resting) return;
  player->_resting = false;
  const size_t at = Find(player->_sequence);
  if (at < _entries.size() && _entries[at].Sequence == player->_sequence) {
    _entries[at].Player = player;  // its hole is still there
    return;
  }
  _entries.insert(_entries.begin() + static_cast<std::ptrdiff_t>(at), {player->_sequence, player});
  // Woken behind the entry being advanced: it waits for the next step, as it always would.
  if (_stepping && at <= _cursor) ++_cursor;
}

void AnimationSystem::Step(float deltaTime) {
  // Clips play at the player's presentation speed; their lengths, as waited for, shrink
  // with it through the scheduler.
  float delta = deltaTime > 0 && std::isfinite(deltaTime) ? deltaTime * Time::PresentationSpeed() : 0.f;
  _stepping = true;
  const uint64_t joinedBefore = _nextSequence;  // players that join now wait for the next step
  for (_cursor = 0; _cursor < _entries.size(); ++_cursor) {
    const Entry e = _entries[_cursor];
    if (e.Sequence >= joinedBefore) break;
    if (!e.Player) continue;
    e.Player->Advance(delta);
    // Still here (a handler may have disabled or destroyed it) and now still: it rests.
    if (_entries[_cursor].Player == e.Player && !e.Player->Moving()) {
      _entries[_cursor].Player = nullptr;
      e.Player->_resting = true;
      _holes = true;
    }
  }
  _stepping = false;

  if (!_holes) return;
  _holes = false;
  std::erase_if(_entries, [](const Entry& e) { return e.Player == nullptr; });
}

void AnimationSystem::CountMoving(size_t& moving, size_t& ambient) const {
  moving = ambient = 0;
  for (const Entry& e : _entries)
    if (e.Player && e.Player->Moving()) ++(e.Player->Ambient() ? ambient : moving);
}

}  // namespace mf
