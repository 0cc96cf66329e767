#pragma once
#include <memory>
#include <type_traits>

#include "engine/core/Object.hpp"

namespace mf {

// A handle to a scene object or component that reads as absent once its target is
// destroyed. Everyone but the scene holds these instead of raw pointers.
template <class T>
class ObjectRef {
public:
  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}
  ObjectRef(T* target) {  // NOLINT: implicit on purpose, handles are taken everywhere
    if (target) {
      _target = target;
      _life = static_cast<const Object*>(target)->LifeToken();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ObjectRef(const ObjectRef<U>& other) : ObjectRef(other.Get()) {}  // NOLINT

  T* Get() const { return _life && _life->Alive ? _target : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const ObjectRef& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() {
    _target = nullptr;
    _life.reset();
  }
  // Points at the target again when it was recycled (see Object::RenewLife) rather than
  // destroyed; for the handles a reused piece keeps to its own parts, never for others.
  void Follow() {
    while (_life && !_life->Alive && _life->Successor) _life = _life->Successor;
  }

private:
  T* _target = nullptr;
  std::shared_ptr<Life> _life;
};

}  // namespace mf
