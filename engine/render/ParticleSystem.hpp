#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"

namespace mf {

class Texture;

enum class ParticleShape { Point, Sphere, Cone };
enum class ParticleSpace { World, Local };

// A CPU particle emitter drawn as camera-facing billboards; all systems with the same
// texture and blending are drawn in one batch. Emits along local +Y. Child emitters (systems
// on descendant objects) play, stop and count as alive with their parent.
class ParticleSystem : public Component {
public:
  struct Range {
    float Min = 0.f, Max = 0.f;
    float At(float t) const { return Min + (Max - Min) * t; }
  };
  struct Burst {
    float Time = 0.f;  // seconds after the start (after the start delay)
    int Count = 10;
  };
  struct Particle {
    glm::vec3 Position{0.f};  // in the simulation space
    glm::vec3 Velocity{0.f};
    glm::vec4 Color{1.f};
    float Size = 1.f;
    float Age = 0.f;
    float Lifetime = 1.f;
  };

  ParticleSystem();
  ~ParticleSystem() override;

  // [SECTION] Settings
  float Duration = 1.f;
  bool Loop = false;
  bool PlayOnAwake = true;
  float StartDelay = 0.f;
  Range StartLifetime{1.f, 1.f};
  Range StartSpeed{2.f, 3.f};
  Range StartSize{0.2f, 0.3f};
  // Each particle takes a colour between these two at random.
  glm::vec4 StartColor{1.f};
  glm::vec4 StartColorMax{1.f};
  void SetStartColor(const glm::vec4& color) { StartColor = StartColorMax = color; }
  float GravityModifier = 0.f;  // 1 = 9.81 units/s² downward
  float Drag = 0.f;             // velocity lost per second, as a fraction
  float RateOverTime = 0.f;     // particles per second while emitting
  std::vector<Burst> Bursts;
  int MaxParticles = 500;
  ParticleShape Shape = ParticleShape::Cone;
  float ShapeRadius = 0.f;
  float ConeAngle = 25.f;  // degrees from +Y
  ParticleSpace Space = ParticleSpace::World;
  float EndSizeScale = 1.f;  // size at the end of life, relative to the start
  bool FadeOut = true;       // alpha falls to zero over the lifetime
  bool Additive = false;
  std::shared_ptr<Texture> Sprite;  // null: a soft round spot
  // Emission switch: off keeps the system playing (bursts and rate paused) and lets the
  // live particles finish.
  bool EmissionEnabled = true;
  // Idle decoration: the main loop may draw it at its lower ambient rate.
  bool Ambient = false;

  // [SECTION] Control
  void Play(bool withChildren = true);
  // Stops emitting; live particles finish unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  void Emit(int count);
  bool IsPlaying() const { return _playing; }
  // Playing, or with particles still alive (children included).
  bool IsAlive(bool withChildren = true) const;
  size_t ParticleCount() const { return _particles.size(); }
  const std::vector<Particle>& Particles() const { return _particles; }
  // Game seconds until this system shows or changes particles: 0 while particles live or
  // a rate emits, the time to its start or next burst while it waits, infinite when done.
  double SecondsToNextParticle() const;
  // Advances the simulation; Update calls it with the frame's game time.
  void Simulate(float seconds);
  void Seed(uint32_t seed) { _rng = seed ? seed : 1u; }

  static const std::vector<ParticleSystem*>& All();

protected:
  friend class GameObject;  // AddComponent looks at which hooks a component overrides
  // After creation, active: starts playing when PlayOnAwake. Must not rely on other objects.
  void Awake() override;
  // Every frame while active: simulates by the frame's game time. Creates no objects.
  void Update() override;

private:
  std::vector<ParticleSystem*> Children() const;
  float Random01();
  void Spawn(int count);

  std::vector<Particle> _particles;
  std::vector<Burst> _bursts;  // valid bursts in time order, taken at Play
  bool _playing = false;
  float _time = 0.f;      // since Play, including the start delay
  float _emitCarry = 0.f; // fraction of a particle owed by the rate
  size_t _nextBurst = 0;
  int _burstCycle = 0;
  uint32_t _rng = 0x9E3779B9u;
};

}  // namespace mf
