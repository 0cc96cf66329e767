/*
 * Turns a camera's transform and lens settings into matrices and maps points between world,
 * viewport and screen. The screen conversions go through the viewport ones, adding pixel scaling
 * and a flipped y. Cameras join a shared instance list on construction and leave it on
 * destruction, and Main falls back to that list. The screen size is shared by all cameras.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/InstanceList.hpp"

namespace mf {

namespace {
glm::ivec2 g_screen{1080, 1920};
}

Camera::Camera() { InstanceList<Camera>::Add(this); }
Camera::~Camera() { InstanceList<Camera>::Remove(this); }

// At least 1 each way, so Aspect and ScreenToWorldPoint never divide by zero.
void Camera::SetScreenSize(int width, int height) { g_screen = {std::max(width, 1), std::max(height, 1)}; }
glm::ivec2 Camera::ScreenSize() { return g_screen; }

float Camera::Aspect() const {
  glm::ivec2 s = ScreenSize();
  return static_cast<float>(s.x) / static_cast<float>(s.y);
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Rigid part only: a scaled camera object must not scale the view.
  glm::mat4 inverseRotation = glm::mat4_cast(glm::conjugate(t.Rotation()));
  // Moves the world by -position first, then rotates it.
  return glm::translate(inverseRotation, -t.Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
  float nearClip = std::max(NearClip, 1e-4f);
  float farClip = std::max(FarClip, nearClip + 1e-3f);
  if (IsOrthographic()) {
    float h = OrthographicSize, w = OrthographicSize * Aspect();
    const glm::vec2 o = OrthographicOffset;
    return glm::orthoLH_NO(o.x - w, o.x + w, o.y - h, o.y + h, nearClip, farClip);
  }
  float fov = std::clamp(FieldOfView, 0.01f, 179.f);
  return glm::perspectiveLH_NO(glm::radians(fov), Aspect(), nearClip, farClip);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.f);
  glm::vec4 clip = ProjectionMatrix() * view;
  // In perspective, a point level with the camera has w = 0. Points behind it have negative w and
  // come out mirrored, so check z before using x and y.
  float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  float ndcX = viewport.x * 2.f - 1.f, ndcY = viewport.y * 2.f - 1.f;
  // With a 60 degree view and z = 10, halfH is about 5.77, so viewport y = 1 lands 5.77 above the
  // axis. Orthographic extents ignore z.
  float halfH = IsOrthographic() ? OrthographicSize
                                 : std::tan(glm::radians(std::clamp(FieldOfView, 0.01f, 179.f)) * 0.5f) * viewport.z;
  float halfW = halfH * Aspect();
  glm::vec3 local(ndcX * halfW, ndcY * halfH, viewport.z);
  if (IsOrthographic()) local += glm::vec3(OrthographicOffset, 0.f);
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * local;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec3 v = WorldToViewportPoint(world);
  glm::vec2 s = ScreenSize();
  return {v.x * s.x, (1.f - v.y) * s.y, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  glm::vec2 s = ScreenSize();
  return ViewportToWorldPoint({screen.x / s.x, 1.f - screen.y / s.y, screen.z});
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  glm::vec3 onNear = ScreenToWorldPoint({screen, NearClip});
  // Orthographic rays are parallel; perspective rays fan out from the camera. A NearClip of 0 in
  // perspective leaves no length, hence the forward fallback.
  glm::vec3 dir = IsOrthographic() ? GetTransform().Forward() : onNear - GetTransform().Position();
  float len = glm::length(dir);
  return {onNear, len > 0.f ? dir / len : GetTransform().Forward()};
}

Camera* Camera::Main() {
  // An inactive chosen camera is skipped but not forgotten, so it takes over again once active. It
  // may belong to another world, unlike the fallback.
  if (Camera* c = _main.Get(); c && c->IsActiveAndEnabled()) return c;
  if (!World::HasCurrent()) return nullptr;
  World* world = &World::Current();
  for (Camera* c : All())
    if (&c->GetWorld() == world && c->IsActiveAndEnabled()) return c;
  return nullptr;
}

void Camera::SetMain(Camera* camera) { _main = camera; }

const std::vector<Camera*>& Camera::All() { return InstanceList<Camera>::All(); }

}  // namespace mf
