#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace mf {

class Camera;
class PlayingField;

// Widens an orthographic view just enough that a field lies inside the part of the screen
// the play interface leaves free. The authored size is a floor: a field that already fits
// keeps it, so only shapes narrower (or shorter) than the designers' see more of the world.
class FieldFraming {
public:
  // The free part of the screen, in pixels from the top-left corner.
  struct Area {
    float Left = 0.f, Top = 0.f, Right = 0.f, Bottom = 0.f;
  };

  // The area the play HUD leaves free on a screen of `width` x `height` pixels.
  static Area FreeArea(int width, int height);

  // Points that bound the field with its tallest stacks: each slot's footprint, from the
  // tile up to the height of a full stack.
  static std::vector<glm::vec3> Bounds(const PlayingField& field);

  // How the camera shows the field: its orthographic half-height and the slide of its view
  // window (see Camera::OrthographicOffset).
  struct Framing {
    float Size = 5.f;
    glm::vec2 Offset{0.f};
  };

  // The smallest half-height, at least `authoredSize`, at which every point seen from
  // `view` (world to camera space) fits inside `area` of a `width` x `height` screen, and
  // the slide that centres the points' extent in the area.
  static Framing Fit(const glm::mat4& view, const std::vector<glm::vec3>& points, float authoredSize, int width,
                     int height, const Area& area);
  // Fit's half-height alone.
  static float NeededSize(const glm::mat4& view, const std::vector<glm::vec3>& points, float authoredSize, int width,
                          int height, const Area& area);

  // Sets the camera's orthographic size and offset for `field` from the level's authored
  // size, the field centred between the HUD's bands. Leaves
  // a perspective camera, or a scene without a field, alone.
  static void Apply(Camera& camera, const PlayingField* field, float authoredSize);
  // The same with the field's bounding points already known (see Bounds).
  static void Apply(Camera& camera, const PlayingField* field, float authoredSize,
                    const std::vector<glm::vec3>& points);
};

}  // namespace mf
