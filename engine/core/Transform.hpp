#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace mf {

class GameObject;

// Local pose relative to the parent. World values are derived on request and kept until this
// transform or one of its ancestors moves: a changed pose marks its whole subtree stale.
class Transform {
public:
  explicit Transform(GameObject& owner) : _owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& Owner() const { return _owner; }

  // [SECTION] Local pose
  const glm::vec3& LocalPosition() const { return _localPosition; }
  const glm::quat& LocalRotation() const { return _localRotation; }
  const glm::vec3& LocalScale() const { return _localScale; }
  void SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkWorldStale();
  }
  void SetLocalRotation(const glm::quat& r) {
    _localRotation = r;
    MarkWorldStale();
  }
  void SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkWorldStale();
  }
  glm::vec3 LocalEulerAngles() const;  // degrees
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // [SECTION] World pose
  glm::vec3 Position() const { return glm::vec3(LocalToWorld()[3]); }
  glm::quat Rotation() const {
    if (_worldStale) RefreshWorld();
    return _worldRotation;
  }
  glm::vec3 LossyScale() const {
    if (_worldStale) RefreshWorld();
    return _lossyScale;
  }
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  glm::vec3 EulerAngles() const;  // degrees
  void SetEulerAngles(const glm::vec3& degrees);
  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorld() const {
    if (_worldStale) RefreshWorld();
    return _localToWorld;
  }
  glm::mat4 WorldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& up = {0, 1, 0});

  // [SECTION] Hierarchy
  Transform* Parent() const { return _parent; }
  const std::vector<Transform*>& Children() const { return _children; }
  int ChildCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int i) const { return _children.at(static_cast<size_t>(i)); }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(_parent ? _parent->_children.size() : 0)); }
  // Re-parents; by default the world pose stays as it was.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  bool IsChildOf(const Transform& other) const;

private:
  friend class GameObject;
  // A stale transform has only stale descendants, so marking stops at the first stale one.
  void MarkWorldStale() {
    if (!_worldStale) MarkSubtreeStale();
  }
  void MarkSubtreeStale();
  void RefreshWorld() const;

  GameObject& _owner;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  glm::vec3 _localPosition{0.f};
  glm::quat _localRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 _localScale{1.f};
  // The cached world pose; the inverse is made on first request after each refresh.
  mutable glm::mat4 _localToWorld{1.f};
  mutable glm::mat4 _worldToLocal{1.f};
  mutable glm::quat _worldRotation{1.f, 0.f, 0.f, 0.f};
  mutable glm::vec3 _lossyScale{1.f};
  mutable bool _worldStale = true;
  mutable bool _inverseStale = true;
};

}  // namespace mf
