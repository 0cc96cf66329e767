#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/physics/Ray.hpp"

namespace mf {

enum class Projection { Perspective, Orthographic };
enum class ClearMode { SolidColor, DepthOnly, Nothing };

// Looks along its object's +Z with +Y up (left-handed world). Screen points are in pixels
// with the origin at the top-left corner of the screen and y growing downward; a screen
// point's z is the distance in front of the camera along its forward axis. Conversions work
// without a window: the screen size is the one last rendered (or set by the shell).
class Camera : public Component {
public:
  Camera();
  ~Camera() override;

  Projection Mode = Projection::Perspective;
  float FieldOfView = 60.f;       // vertical, degrees
  float OrthographicSize = 5.f;   // half the visible height, world units
  // Slides the orthographic view window in camera space (world units, x right, y up)
  // without moving the camera, so a subject can sit centred off the screen's middle.
  glm::vec2 OrthographicOffset{0.f};
  float NearClip = 0.3f;
  float FarClip = 1000.f;
  ClearMode Clear = ClearMode::SolidColor;
  glm::vec4 ClearColor{0.55f, 0.78f, 0.95f, 1.f};
  float Depth = 0.f;              // cameras draw in increasing depth
  // Copy the depth of the opaque pass to "_CameraDepthTexture" for the blended pass.
  bool DepthTexture = false;

  bool IsOrthographic() const { return Mode == Projection::Orthographic; }
  static void SetScreenSize(int width, int height);
  static glm::ivec2 ScreenSize();
  int PixelWidth() const { return ScreenSize().x; }
  int PixelHeight() const { return ScreenSize().y; }
  float Aspect() const;

  glm::mat4 ViewMatrix() const;        // world to camera space (x right, y up, z forward)
  glm::mat4 ProjectionMatrix() const;  // camera space to GL clip space
  glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // From the near plane through the screen point, unit direction.
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  // Viewport points: (0, 0) bottom-left to (1, 1) top-right, z as for screen points.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;

  // The main camera: the one set with SetMain while it lives and is active, else the first
  // active camera of the current world; null when there is none.
  static Camera* Main();
  static void SetMain(Camera* camera);
  static const std::vector<Camera*>& All();

private:
  static inline ObjectRef<Camera> _main;
};

}  // namespace mf
