#pragma once
#include <memory>

namespace mf {

class Mesh;

// The ground under the fields: a plane whose vertex shades draw soft light over the
// palette's ground colour (the material keeps the colour): brightest under the field,
// falling off toward the edges, with broad gentle waves across it.
class GroundLook {
public:
  // A square of side `size` centred on the origin, shared by every caller of that size.
  static std::shared_ptr<Mesh> Plane(float size);
  // The shade at a point of the plane (x, z): 1 at the field's centre, lower further out.
  static float ShadeAt(float x, float z);
};

}  // namespace mf
