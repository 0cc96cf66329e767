#pragma once
#include <memory>

namespace mf {

// Shared life flag of a scene object. Handles keep it; the object clears it when it is
// really destroyed (at the end of the frame), so a handle never dangles.
struct Life {
  bool Alive = true;
};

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
