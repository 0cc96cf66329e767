/*
 * Derives world poses lazily from local ones. Setters store a local value and mark the subtree
 * stale; the next world read recomputes this transform from its parent's world pose. World setters
 * convert into the parent's space and go through the local setters, so invalidation has one path.
 * Re-parenting relinks the tree, restores the world pose if asked and then tells the owner.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/GameObject.hpp"

namespace mf {

glm::vec3 Transform::LocalEulerAngles() const { return glm::degrees(glm::eulerAngles(_localRotation)); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(glm::quat(glm::radians(d))); }

glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.f), _localPosition);
  m *= glm::mat4_cast(_localRotation);
  return glm::scale(m, _localScale);
}

void Transform::MarkSubtreeStale() {
  _worldStale = true;
  _inverseStale = true;
  for (Transform* child : _children) child->MarkWorldStale();
}

// Reading the parent refreshes it first, so a fresh transform has no stale ancestor.
// MarkWorldStale depends on this when it stops at a transform that is already stale.
void Transform::RefreshWorld() const {
  if (_parent) {
    const Transform& p = *_parent;
    _localToWorld = p.LocalToWorld() * LocalMatrix();
    _worldRotation = p.Rotation() * _localRotation;
    // Multiplied per axis without regard to rotation, so under a rotated, unevenly scaled parent
    // it only approximates the scale in the matrix.
    _lossyScale = p.LossyScale() * _localScale;
  } else {
    _localToWorld = LocalMatrix();
    _worldRotation = _localRotation;
    _lossyScale = _localScale;
  }
  _worldStale = false;
  _inverseStale = true;
}

glm::mat4 Transform::WorldToLocal() const {
  if (_worldStale) RefreshWorld();
  if (_inverseStale) {
    _worldToLocal = glm::inverse(_localToWorld);
    _inverseStale = false;
  }
  return _worldToLocal;
}

void Transform::SetPosition(const glm::vec3& world) {
  SetLocalPosition(_parent ? glm::vec3(_parent->WorldToLocal() * glm::vec4(world, 1.f)) : world);
}

void Transform::SetRotation(const glm::quat& world) {
  SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * world : world);
}

glm::vec3 Transform::EulerAngles() const { return glm::degrees(glm::eulerAngles(Rotation())); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(glm::quat(glm::radians(d))); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
  glm::vec3 dir = target - Position();
  // A target at this very position gives no direction to normalise, so the rotation stays as it
  // is.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

int Transform::SiblingIndex() const {
  if (!_parent) return 0;
  auto& s = _parent->_children;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!_parent) return;
  auto& s = _parent->_children;
  // Erased first, so the index counts places among the remaining siblings: in A, B, C, moving A to
  // 1 gives B, A, C, and 2 or more puts it last.
  std::erase(s, this);
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == &other) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  ++GameObject::_hierarchyRevision;
  // IsChildOf counts the transform itself, so this also catches parenting to itself. A cycle would
  // make RefreshWorld recurse without end.
  MF_ASSERT(!parent || !parent->IsChildOf(*this), "a transform cannot become a child of its own descendant");
  // The world pose is only needed to keep it; objects torn down skip the walk up.
  glm::vec3 worldPos{0.f}, worldScale{1.f};
  glm::quat worldRot{1.f, 0.f, 0.f, 0.f};
  if (worldPositionStays) {
    worldPos = Position();
    worldRot = Rotation();
    worldScale = LossyScale();
  }
  // Read before relinking, so that OnParentChanged receives the state under the old parent.
  bool wasActive = _owner.ActiveInHierarchy();
  if (_parent) std::erase(_parent->_children, this);
  _parent = parent;
  if (_parent) _parent->_children.push_back(this);
  MarkWorldStale();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    glm::vec3 ps = _parent ? _parent->LossyScale() : glm::vec3(1.f);
    // Divides by the size of the parent's scale, floored to avoid dividing by zero, then puts the
    // sign back: world 6 under -2 gives 6 / 2 * -1 = -3. The tiny offset makes a parent scale of 0
    // count as positive.
    SetLocalScale(worldScale / glm::max(glm::abs(ps), glm::vec3(1e-9f)) * glm::sign(ps + glm::vec3(1e-12f)));
  }
  _owner.OnParentChanged(wasActive);
}

}  // namespace mf
