/*
 * Builds the confetti of a won level under the camera and shows or hides it on demand. Create
 * assembles an inactive hierarchy, hands the confetti to the player and then activates it, at
 * which point Awake takes the slot and hides the confetti through Reset. FinishConfetti later
 * activates it and starts the bursts by hand.
 */
#include "game/presentation/Player.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace mf {

void Player::Awake() {
  Instance = this;
  Reset();
}

void Player::FinishConfetti() {
  GameObject* confetti = _finishConfetti.Get();
  if (!confetti) return;
  confetti->SetActive(true);
  // Each win throws its own burst, also when the last one has not settled yet.
  for (ParticleSystem* particles : confetti->GetComponentsInChildren<ParticleSystem>()) particles->Play();
}

void Player::Reset() {
  if (GameObject* confetti = _finishConfetti.Get()) confetti->SetActive(false);
}

Player& Player::Create(GameObject& camera) {
  World& world = camera.GetWorld();
  GameObject& root = world.Create("Player", &camera.GetTransform());
  // Kept inactive until the confetti is assigned: Awake calls Reset, which would otherwise find
  // nothing to hide.
  root.SetActive(false);
  GameObject& confetti = world.Create("FinishConfetti", &root.GetTransform());
  // In front of the camera, thrown upwards and falling across the view.
  confetti.GetTransform().SetLocalPosition({0.f, -2.f, 8.f});
  const glm::vec4 colours[][2] = {{{1.f, 0.82f, 0.25f, 1.f}, {1.f, 0.55f, 0.2f, 1.f}},
                                  {{0.35f, 0.8f, 0.95f, 1.f}, {0.45f, 0.95f, 0.6f, 1.f}},
                                  {{0.95f, 0.4f, 0.6f, 1.f}, {0.7f, 0.5f, 1.f, 1.f}}};
  int i = 0;
  for (const auto& pair : colours) {
    GameObject& burst = world.Create("Burst " + std::to_string(++i), &confetti.GetTransform());
    // i was already raised for the name, so it runs 1, 2, 3 and the bursts stand at x = -2.5, 0
    // and 2.5.
    burst.GetTransform().SetLocalPosition({(i - 2) * 2.5f, 0.f, 0.f});
    auto& particles = burst.AddComponent<ParticleSystem>();
    // Activating the confetti must not start a burst by itself; FinishConfetti calls Play.
    particles.PlayOnAwake = false;
    particles.Duration = 1.6f;
    particles.StartLifetime = {1.2f, 1.8f};
    particles.StartSpeed = {5.f, 8.f};
    particles.StartSize = {0.12f, 0.24f};
    particles.StartColor = pair[0];
    particles.StartColorMax = pair[1];
    particles.GravityModifier = 0.6f;
    particles.Drag = 0.6f;
    particles.ConeAngle = 35.f;
    particles.Bursts.push_back({0.f, 40});
    // Seeds 7, 14 and 21 keep the three bursts from flying in the same pattern.
    particles.Seed(static_cast<uint32_t>(7 * i));
  }
  auto& player = root.AddComponent<Player>();
  player.SetFinishConfetti(&confetti);
  root.SetActive(true);
  return player;
}

}  // namespace mf
