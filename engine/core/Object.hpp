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

private:
  std::shared_ptr<Life> _life;
};

}  // namespace mf
