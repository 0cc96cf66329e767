/*
 * Finds the nearest hit by testing the registered colliders in turn, skipping those of other
 * worlds or inactive ones. Each accepted hit shrinks the search limit for the rest. The overload
 * without a world reports a miss when none is current.
 */
#include "engine/physics/Physics.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"

namespace mf {

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit* hit) {
  if (!World::HasCurrent()) return false;
  return Raycast(World::Current(), ray, maxDistance, hit);
}

bool Physics::Raycast(World& world, const Ray& ray, float maxDistance, RaycastHit* hit) {
  RaycastHit best;
  bool found = false;
  float limit = maxDistance;
  for (Collider* c : Collider::All()) {
    if (&c->GetWorld() != &world || !c->IsActiveAndEnabled()) continue;
    RaycastHit candidate;
    // On equal distances the older collider wins, so results do not flicker.
    if (c->Raycast(ray, limit, candidate) && (!found || candidate.Distance < limit)) {
      best = candidate;
      limit = candidate.Distance;
      found = true;
    }
  }
  // On a miss the caller's *hit keeps its old contents.
  if (found && hit) *hit = best;
  return found;
}

}  // namespace mf
