#include "game/presentation/FieldFraming.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/PlayingField.hpp"
#include "game/presentation/PlayScreenLayout.hpp"

namespace mf {

namespace {
// Half the width of a slot tile when its mesh cannot tell: a little more than half the
// shipped column spacing.
constexpr float DefaultFootprint = 0.56f;
// A coin's thickness and a little more, above the last coin place of a full stack.
constexpr float StackHeadroom = 0.25f;

float FootprintOf(const FieldSlot& slot) {
  // The slot's own tile, not the pieces on it.
  const GameObject* tileObject = slot.Owner().FindChild("Tile");
  const MeshRenderer* tile = (tileObject ? *tileObject : slot.Owner()).GetComponent<MeshRenderer>();
  if (!tile || !tile->GetMesh()) return DefaultFootprint;
  const glm::vec3 lo = tile->GetMesh()->BoundsMin(), hi = tile->GetMesh()->BoundsMax();
  const glm::vec3 scale = (tileObject ? *tileObject : slot.Owner()).GetTransform().LossyScale();
  const float half = std::max(
      {std::abs(lo.x * scale.x), std::abs(hi.x * scale.x), std::abs(lo.z * scale.z), std::abs(hi.z * scale.z)});
  return half > 0.f ? half : DefaultFootprint;
}
}  // namespace

FieldFraming::Area FieldFraming::FreeArea(int width, int height) {
  const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
  const glm::vec2 reference = Canvas::DefaultReference;
  const float scale = std::min(w / reference.x, h / reference.y);  // the canvases' Fit
  Area area;
  area.Left = w * PlayScreenLayout::SideMarginShare;
  area.Right = w - area.Left;
  area.Top = (PlayScreenLayout::TopPanelsBottom + PlayScreenLayout::FieldGap) * scale;
  area.Bottom = h - (PlayScreenLayout::BoosterPanelTop + PlayScreenLayout::FieldGap) * scale;
  return area;
}

std::vector<glm::vec3> FieldFraming::Bounds(const PlayingField& field) {
  const FieldDesign& design = field.Design();
  const float stack = design.CoinYOffset * static_cast<float>(std::max(design.MaxCoinsInStack, 1) + 1) + StackHeadroom;
  std::vector<glm::vec3> points;
  for (const auto& [coords, ref] : field.CoordsToSlots()) {
    const FieldSlot* slot = ref.Get();
    if (!slot) continue;
    const Transform& t = slot->GetTransform();
    const float r = FootprintOf(*slot);
    for (float y : {0.f, stack})
      for (float x : {-r, r})
        for (float z : {-r, r}) points.push_back(t.Position() + t.Rotation() * glm::vec3(x, y, z));
  }
  return points;
}

float FieldFraming::NeededSize(const glm::mat4& view, const std::vector<glm::vec3>& points, float authoredSize,
                               int width, int height, const Area& area) {
  const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
  // Room from the screen's centre to each edge of the area; a side without room is left
  // out rather than asked for an endless view.
  const float left = w * 0.5f - area.Left, right = area.Right - w * 0.5f;
  const float up = h * 0.5f - area.Top, down = area.Bottom - h * 0.5f;
  float size = authoredSize;
  for (const glm::vec3& p : points) {
    const glm::vec4 v = view * glm::vec4(p, 1.f);
    // An orthographic camera of half-height S puts camera-space x at x * h / (2 S) pixels
    // from the centre, and y likewise upwards.
    const float pxPerUnitTimesS = h * 0.5f;
    if (v.x < 0.f && left > 0.f) size = std::max(size, -v.x * pxPerUnitTimesS / left);
    if (v.x > 0.f && right > 0.f) size = std::max(size, v.x * pxPerUnitTimesS / right);
    if (v.y > 0.f && up > 0.f) size = std::max(size, v.y * pxPerUnitTimesS / up);
    if (v.y < 0.f && down > 0.f) size = std::max(size, -v.y * pxPerUnitTimesS / down);
  }
  return std::isfinite(size) ? size : authoredSize;
}

void FieldFraming::Apply(Camera& camera, const PlayingField* field, float authoredSize) {
  if (!camera.IsOrthographic() || !field) return;
  Apply(camera, field, authoredSize, Bounds(*field));
}

void FieldFraming::Apply(Camera& camera, const PlayingField* field, float authoredSize,
                         const std::vector<glm::vec3>& points) {
  if (!camera.IsOrthographic() || !field) return;
  const glm::ivec2 screen = Camera::ScreenSize();
  camera.OrthographicSize =
      NeededSize(camera.ViewMatrix(), points, authoredSize, screen.x, screen.y, FreeArea(screen.x, screen.y));
}

}  // namespace mf
