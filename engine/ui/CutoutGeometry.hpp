#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/Sprite.hpp"
#include "engine/ui/UITypes.hpp"

namespace mf {

// One hole of a cut-out overlay: a rounded rectangle (or the ellipse in the rectangle).
struct CutoutHole {
  UIRect Rect;
  SpriteShape Shape = SpriteShape::RoundedRectangle;
  float CornerRadius = 0.f;
  bool operator==(const CutoutHole&) const = default;
};

// Triangles with a coverage per point (1 = full colour, 0 = clear): the soft inner edge of
// a hole fades across one strip.
struct CutoutMesh {
  std::vector<glm::vec2> Points;
  std::vector<float> Coverage;
  std::vector<uint32_t> Indices;
  void Clear() {
    Points.clear();
    Coverage.clear();
    Indices.clear();
  }
};

// The region of a rectangle outside a set of holes, as triangles, in a y-up space. No
// stencil is needed: the area is split by straight cuts between the holes until each piece
// holds at most one, and each piece's ring around its hole is cut into convex slices.
// Overlapping holes (and holes no straight cut can part) merge into their bounding box.
class CutoutGeometry {
public:
  // `feather` is the width of the hole's soft edge (inside the hole), in the same units.
  static void Build(const UIRect& area, const std::vector<CutoutHole>& holes, float feather, int segmentsPerQuarter,
                    CutoutMesh& out);
  // Is the point inside one of the holes (where the overlay lets touches through)?
  static bool InsideHole(glm::vec2 p, const std::vector<CutoutHole>& holes);
  // The holes after merging the overlapping ones (what Build cuts out).
  static std::vector<CutoutHole> Merged(const std::vector<CutoutHole>& holes);
};

}  // namespace mf
