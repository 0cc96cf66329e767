#include "game/presentation/FieldFraming.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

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

FieldFraming::Framing FieldFraming::Fit(const glm::mat4& view, const std::vector<glm::vec3>& points,
                                        float authoredSize, int width, int height, const Area& area) {
  const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
  Framing framing{authoredSize, glm::vec2(0.f)};
  if (points.empty()) return framing;
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const glm::vec3& p : points) {
    const glm::vec2 v(view * glm::vec4(p, 1.f));
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  // An orthographic camera of half-height S shows h / (2 S) pixels per unit. A side of the
  // area without room is left out rather than asked for an endless view.
  const float roomX = area.Right - area.Left, roomY = area.Bottom - area.Top;
  float size = authoredSize;
  if (roomX > 0.f) size = std::max(size, (hi.x - lo.x) * h * 0.5f / roomX);
  if (roomY > 0.f) size = std::max(size, (hi.y - lo.y) * h * 0.5f / roomY);
  if (!std::isfinite(size)) return framing;
  framing.Size = size;
  // The extent's centre lands on the area's centre (screen y grows downward).
  const float unitsPerPx = 2.f * size / h;
  const glm::vec2 centre = (lo + hi) * 0.5f;
  framing.Offset.x = centre.x - ((area.Left + area.Right) * 0.5f - w * 0.5f) * unitsPerPx;
  framing.Offset.y = centre.y + ((area.Top + area.Bottom) * 0.5f - h * 0.5f) * unitsPerPx;
  return framing;
}

float FieldFraming::NeededSize(const glm::mat4& view, const std::vector<glm::vec3>& points, float authoredSize,
                               int width, int height, const Area& area) {
  return Fit(view, points, authoredSize, width, height, area).Size;
}

void FieldFraming::Apply(Camera& camera, const PlayingField* field, float authoredSize) {
  if (!camera.IsOrthographic() || !field) return;
  Apply(camera, field, authoredSize, Bounds(*field));
}

void FieldFraming::Apply(Camera& camera, const PlayingField* field, float authoredSize,
                         const std::vector<glm::vec3>& points) {
  if (!camera.IsOrthographic() || !field) return;
  const glm::ivec2 screen = Camera::ScreenSize();
  const Framing framing =
      Fit(camera.ViewMatrix(), points, authoredSize, screen.x, screen.y, FreeArea(screen.x, screen.y));
  camera.OrthographicSize = framing.Size;
  camera.OrthographicOffset = framing.Offset;
}

}  // namespace mf
