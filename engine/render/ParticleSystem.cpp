/*
 * Simulates particles on the CPU: each step ages and moves the live ones, drops the expired, then
 * advances the play clock and spawns from bursts and from the rate. Play restarts that clock and
 * takes a sorted copy of Bursts, so later edits to the list wait for the next Play. Bursts, rate
 * and Emit all go through Spawn, which enforces MaxParticles. Calls that include children pass
 * false on, because Children already gathers the whole subtree.
 */
#include "engine/render/ParticleSystem.hpp"

#include <algorithm>
#include <limits>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/render/InstanceList.hpp"
#include "engine/time/Clock.hpp"

namespace mf {

ParticleSystem::ParticleSystem() { InstanceList<ParticleSystem>::Add(this); }
ParticleSystem::~ParticleSystem() { InstanceList<ParticleSystem>::Remove(this); }
const std::vector<ParticleSystem*>& ParticleSystem::All() { return InstanceList<ParticleSystem>::All(); }

void ParticleSystem::Awake() {
  // Mixing in the address gives systems with the same starting state different sequences. Zero has
  // to be replaced because xorshift would then return zero forever.
  _rng ^= static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this) >> 4);
  if (_rng == 0) _rng = 1;
  if (PlayOnAwake) Play(false);
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

std::vector<ParticleSystem*> ParticleSystem::Children() const {
  std::vector<ParticleSystem*> out;
  for (ParticleSystem* p : Owner().GetComponentsInChildren<ParticleSystem>(true))
    if (p != this) out.push_back(p);
  return out;
}

void ParticleSystem::Play(bool withChildren) {
  _playing = true;
  // Particles still alive are kept; only the clock, the rate's carry and the burst cursor restart.
  _time = 0.f;
  _emitCarry = 0.f;
  _nextBurst = 0;
  _burstCycle = 0;
  _bursts.clear();
  for (const Burst& b : Bursts)
    if (b.Time >= 0.f && b.Time <= std::max(Duration, 1e-3f)) _bursts.push_back(b);  // later ones never come
  std::sort(_bursts.begin(), _bursts.end(), [](const Burst& a, const Burst& b) { return a.Time < b.Time; });
  if (withChildren)
    for (ParticleSystem* c : Children()) c->Play(false);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  _playing = false;
  if (clear) _particles.clear();
  if (withChildren)
    for (ParticleSystem* c : Children()) c->Stop(false, clear);
}

void ParticleSystem::Clear(bool withChildren) {
  _particles.clear();
  if (withChildren)
    for (ParticleSystem* c : Children()) c->Clear(false);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (_playing || !_particles.empty()) return true;
  if (withChildren)
    for (ParticleSystem* c : Children())
      if (c->IsAlive(false)) return true;
  return false;
}

double ParticleSystem::SecondsToNextParticle() const {
  if (!_particles.empty()) return 0;
  if (!_playing) return std::numeric_limits<double>::infinity();
  const float local = _time - StartDelay;
  if (local < 0.f) return -local;
  if (EmissionEnabled && RateOverTime > 0.f) return 0;
  // Burst times count from the end of StartDelay across cycles: with Duration 2, a burst at 0.5 in
  // cycle 1 is due at 2.5, so at local 2.1 the wait is 0.4.
  const float duration = std::max(Duration, 1e-3f);
  // The next burst, else the end of the play (when the system stops being alive).
  if (_nextBurst < _bursts.size() && (Loop || _burstCycle == 0))
    return std::max(0.f, static_cast<float>(_burstCycle) * duration + _bursts[_nextBurst].Time - local);
  return Loop ? std::numeric_limits<double>::infinity() : std::max(0.f, duration - local);
}

float ParticleSystem::Random01() {
  // xorshift32: effects need no shared, seeded generator, only variety.
  _rng ^= _rng << 13;
  _rng ^= _rng >> 17;
  _rng ^= _rng << 5;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(_rng >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::Spawn(int count) {
  // With MaxParticles 500 and 495 alive, a request for 20 spawns 5.
  count = std::min(count, MaxParticles - static_cast<int>(_particles.size()));
  if (count <= 0) return;
  const Transform& t = GetTransform();
  glm::mat4 toWorld = t.LocalToWorld();
  for (int i = 0; i < count; ++i) {
    Particle p;
    glm::vec3 dir(0.f, 1.f, 0.f), offset(0.f);
    float u = Random01(), v = Random01();
    if (Shape == ParticleShape::Sphere) {
      // Uniform height and angle spread directions evenly over the sphere; the cube root below
      // fills its volume evenly instead of crowding the centre.
      float z = 2.f * u - 1.f, a = v * glm::two_pi<float>(), r = std::sqrt(1.f - z * z);
      dir = {r * std::cos(a), z, r * std::sin(a)};
      offset = dir * ShapeRadius * std::cbrt(Random01());
    } else if (Shape == ParticleShape::Cone) {
      float cosMax = std::cos(glm::radians(std::clamp(ConeAngle, 0.f, 180.f)));
      // u = 0 gives straight up and u = 1 the full ConeAngle; uniform y between them covers the
      // cap evenly.
      float y = 1.f - u * (1.f - cosMax), a = v * glm::two_pi<float>(), r = std::sqrt(std::max(0.f, 1.f - y * y));
      dir = {r * std::cos(a), y, r * std::sin(a)};
      // Reusing angle a makes each particle lean outward from where it starts on the base disc.
      float rr = ShapeRadius * std::sqrt(Random01());
      offset = {rr * std::cos(a), 0.f, rr * std::sin(a)};
    }
    float speed = StartSpeed.At(Random01());
    if (Space == ParticleSpace::World) {
      p.Position = glm::vec3(toWorld * glm::vec4(offset, 1.f));
      // The direction takes only the rotation, not the full matrix used for the offset, and is
      // normalized so that speed alone sets its length.
      p.Velocity = glm::normalize(t.Rotation() * dir) * speed;
    } else {
      p.Position = offset;
      p.Velocity = dir * speed;
    }
    p.Lifetime = std::max(StartLifetime.At(Random01()), 1e-3f);
    p.Size = StartSize.At(Random01());
    p.Color = glm::mix(StartColor, StartColorMax, Random01());
    _particles.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.f) return;
  // Age and move the live ones first, so particles born this step start at their origin.
  glm::vec3 gravity(0.f, -9.81f * GravityModifier, 0.f);
  // Local particles move in the object's axes, so gravity is turned back to keep pointing down in
  // the world when the object is tilted.
  if (Space == ParticleSpace::Local) gravity = glm::inverse(GetTransform().Rotation()) * gravity;
  // The clamp keeps a long step from reversing the motion: Drag 3 with dt 0.5 gives -0.5, taken as
  // 0.
  float keep = std::max(0.f, 1.f - Drag * dt);
  for (Particle& p : _particles) {
    p.Age += dt;
    p.Velocity = (p.Velocity + gravity * dt) * keep;
    p.Position += p.Velocity * dt;
  }
  std::erase_if(_particles, [](const Particle& p) { return p.Age >= p.Lifetime; });

  if (!_playing) return;
  float before = _time;
  _time += dt;
  float local = _time - StartDelay;
  if (local < 0.f) return;
  float duration = std::max(Duration, 1e-3f);
  float from = std::max(0.f, before - StartDelay);
  // Bursts: a cursor over (cycle, burst) fires each one once when its time is reached; while
  // emission is off the cursor still moves, so switched-off bursts are skipped, not delayed.
  while (_nextBurst < _bursts.size() && (Loop || _burstCycle == 0)) {
    const Burst& b = _bursts[_nextBurst];
    if (static_cast<float>(_burstCycle) * duration + b.Time > local) break;
    if (EmissionEnabled) Spawn(b.Count);
    if (++_nextBurst == _bursts.size()) {
      _nextBurst = 0;
      ++_burstCycle;
    }
  }
  if (EmissionEnabled) {
    // Only the part of the step inside the play counts: without Loop and with Duration 1, a step
    // from 0.9 to 1.1 emits for 0.1 seconds.
    float emitEnd = Loop ? local : std::min(local, duration);
    float span = std::max(0.f, emitEnd - std::min(from, emitEnd));
    // At rate 10 and dt 0.125 each step adds 1.25: three steps spawn one particle each, and the
    // fourth spawns two.
    _emitCarry += RateOverTime * span;
    int n = static_cast<int>(_emitCarry);
    _emitCarry -= static_cast<float>(n);
    Spawn(n);
  }
  // Ending the play last lets a burst timed exactly at Duration still fire in this step.
  if (!Loop && local >= duration) _playing = false;
}

}  // namespace mf
