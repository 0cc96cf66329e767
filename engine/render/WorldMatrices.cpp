/*
 * Caches world matrices in a hash table keyed by transform address, whose slots hold indices into
 * a list of matrices. Of() composes a missing matrix from its parent's, recursively, and stores
 * it. A transform moved after its first lookup keeps the old matrix until Clear().
 */
#include "engine/render/WorldMatrices.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.hpp"

namespace mf {

void WorldMatrices::Clear() {
  _matrices.clear();
  _used = 0;
  // A new stamp empties every slot at once; on wrap-around the slots are really wiped.
  if (++_stamp == 0) {
    for (Slot& s : _slots) s.Stamp = 0;
    _stamp = 1;
  }
}

WorldMatrices::Slot& WorldMatrices::Find(const Transform* key) {
  size_t mask = _slots.size() - 1;
  // The low address bits are mostly equal through alignment, so they are dropped; the index comes
  // from the product's upper half, which is better mixed.
  size_t h = (reinterpret_cast<uintptr_t>(key) >> 4) * 0x9E3779B97F4A7C15ull;
  // Probing stops at the key or at an empty slot, so a free slot must exist; that is why Of()
  // grows the table early.
  for (size_t i = (h >> 32) & mask;; i = (i + 1) & mask) {
    Slot& s = _slots[i];
    if (s.Stamp != _stamp || s.Key == key) return s;
  }
}

void WorldMatrices::Grow() {
  std::vector<Slot> old;
  old.swap(_slots);
  // Doubling from 1024 keeps the length a power of two, as the mask in Find needs.
  _slots.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
  for (const Slot& s : old)
    if (s.Stamp == _stamp) Find(s.Key) = s;
}

glm::mat4 WorldMatrices::Of(const Transform& t) {
  if ((_used + 1) * 2 > _slots.size()) Grow();
  Slot& slot = Find(&t);
  if (slot.Stamp == _stamp) return _matrices[slot.Index];
  // The parent first: its insertion may grow the table, so the slot is looked up again after.
  glm::mat4 world = t.Parent() ? Multiply(Of(*t.Parent()), Local(t)) : Local(t);
  Slot& fresh = Find(&t);
  fresh = {&t, _stamp, static_cast<uint32_t>(_matrices.size())};
  ++_used;
  _matrices.push_back(world);
  return world;
}

glm::mat4 WorldMatrices::Local(const Transform& t) {
  glm::mat3 r = glm::mat3_cast(t.LocalRotation());
  const glm::vec3& s = t.LocalScale();
  return glm::mat4(glm::vec4(r[0] * s.x, 0.f), glm::vec4(r[1] * s.y, 0.f), glm::vec4(r[2] * s.z, 0.f),
                   glm::vec4(t.LocalPosition(), 1.f));
}

glm::mat4 WorldMatrices::Multiply(const glm::mat4& a, const glm::mat4& b) {
  // Only b's position column takes a's translation; its axes are just rotated and scaled.
  glm::mat3 r(a);
  glm::vec3 t(a[3]);
  return glm::mat4(glm::vec4(r * glm::vec3(b[0]), 0.f), glm::vec4(r * glm::vec3(b[1]), 0.f),
                   glm::vec4(r * glm::vec3(b[2]), 0.f), glm::vec4(r * glm::vec3(b[3]) + t, 1.f));
}

}  // namespace mf
