#pragma once
#include <memory>

#include "engine/time/Life.hpp"

namespace mf {

// Base of everything the scene owns and handles can point at.
class Object {
public:
  Object() : _life(std::make_shared<Life>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { _life->Alive = false; }

  const std::shared_ptr<Life>& LifeToken() const { return _life; }
  bool IsAlive() const { return _life->Alive; }
  // Ends this life and starts a new one: every handle, delayed call and tween bound to the
  // old one reads the object as gone, as after a destruction. For objects kept for reuse.
  void RenewLife() {
    auto next = std::make_shared<Life>();
    _life->Alive = false;
    _life->Successor = next;
    _life = std::move(next);
  }

private:
  std::shared_ptr<Life> _life;
};

}  // namespace mf
