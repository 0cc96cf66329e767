#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/Sprite.hpp"
#include "engine/ui/UITypes.hpp"

namespace mf {

// Outlines of the procedural shapes and the cuts of the fill modes, in a y-up space.
// Pure geometry: the painter turns the results into triangles.
class ShapeGeometry {
public:
  // Convex outline, counter-clockwise. A rounded rectangle's radius is clamped to half the
  // shorter side; a circle is the ellipse inscribed in the rectangle.
  static std::vector<glm::vec2> Outline(SpriteShape shape, const UIRect& rect, float cornerRadius,
                                        int segmentsPerQuarter);
  // The same into `out` (replaced), which keeps its capacity from frame to frame.
  static void Outline(SpriteShape shape, const UIRect& rect, float cornerRadius, int segmentsPerQuarter,
                      std::vector<glm::vec2>& out);
  // The part of a convex polygon where dot(p, normal) <= offset (stays convex).
  static std::vector<glm::vec2> ClipHalfPlane(const std::vector<glm::vec2>& poly, glm::vec2 normal, float offset);
  static void ClipHalfPlane(const std::vector<glm::vec2>& poly, glm::vec2 normal, float offset,
                            std::vector<glm::vec2>& out);
  // Boundary of the part of a convex polygon swept around `center` (inside it) from
  // `startDegrees` through `sweepDegrees` (positive counter-clockwise, 0 = +x). The
  // result starts and ends on the two cut rays and is star-shaped around `center`: fan it
  // from there. A sweep of 360 or more gives the whole polygon.
  static std::vector<glm::vec2> RadialCut(const std::vector<glm::vec2>& poly, glm::vec2 center, float startDegrees,
                                          float sweepDegrees);
  // Arc segments per quarter circle for a radius in screen pixels: smooth, not wasteful.
  static int SegmentsForRadius(float radiusPixels);
  static float SignedArea(const std::vector<glm::vec2>& poly);
};

}  // namespace mf
