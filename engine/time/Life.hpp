#pragma once

namespace mf {

// Shared life flag of a scene object. Handles, delayed calls and tasks keep it; the object
// clears it when it is really destroyed (at the end of the frame), so nothing dangles.
struct Life {
  bool Alive = true;
};

}  // namespace mf
