#pragma once
#include <memory>

namespace mf {

// Shared life flag of a scene object. Handles, delayed calls and tasks keep it; the object
// clears it when it is really destroyed (at the end of the frame), so nothing dangles.
struct Life {
  bool Alive = true;
  // Set when the object was recycled rather than destroyed: the life it goes on with. Only
  // handles a piece keeps to its own parts follow it (ObjectRef::Follow).
  std::shared_ptr<Life> Successor;
};

}  // namespace mf
