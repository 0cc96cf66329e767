#pragma once
#include <memory>

#include "engine/core/Object.hpp"

namespace mf {

// One seam between the game and a part the scene connects when it is built: the connected
// service, else its null version. A service that is a scene object is dropped when that
// object is destroyed, so the slot never dangles.
template <class Service, class Null>
class ServiceSlot {
public:
  // `owner` is the scene object whose life the connection follows; none for services that
  // live as long as the process.
  void Connect(Service& service, const Object* owner = nullptr) {
    _service = &service;
    _life = owner ? owner->LifeToken() : nullptr;
  }
  void Disconnect() {
    _service = nullptr;
    _life.reset();
  }
  bool Connected() const { return _service && (!_life || _life->Alive); }
  Service& Get() { return Connected() ? *_service : _null; }

private:
  Service* _service = nullptr;
  std::shared_ptr<Life> _life;
  Null _null;
};

}  // namespace mf
