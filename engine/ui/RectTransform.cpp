/*
 * Turns anchors, pivot, offset and size delta into a rectangle, a matrix and screen positions.
 * Sizes come from recursing up the parent elements with nothing cached, so a query reflects the
 * placement of the moment. LocalToCanvas climbs the same chain and, on the way back down, writes
 * each element's pivot place into its Transform. That place is remembered, and a Transform that
 * differs from it counts as moved from outside, which has to be absorbed before the place is
 * written again. An element that is itself a canvas ends the recursion.
 */
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"

namespace mf {

namespace {
// The element's own rectangle in its local space.
UIRect RectAroundPivot(glm::vec2 size, glm::vec2 pivot) { return UIRect{-pivot * size, size}; }

RectTransform* ParentElement(const GameObject& go) {
  for (GameObject* p = go.Parent(); p; p = p->Parent())
    if (auto* rt = p->GetComponent<RectTransform>()) return rt;
  return nullptr;
}
}  // namespace

RectTransform& RectTransform::Of(GameObject& go) {
  if (auto* rt = go.GetComponent<RectTransform>()) return *rt;
  return go.AddComponent<RectTransform>();
}

// [SECTION] Placement

glm::vec3 RectTransform::AnchoredPosition3D() { return {_anchoredPosition, GetTransform().LocalPosition().z}; }

void RectTransform::SetAnchoredPosition3D(const glm::vec3& v) {
  // A pending outside move is taken in first; otherwise the next layout would still find it and
  // replace the offset set here.
  AbsorbTransformMove(ParentRect());
  _anchoredPosition = glm::vec2(v);
  glm::vec3 lp = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({lp.x, lp.y, v.z});
}

// SizeIn adds the anchors' span again, so it is taken off here. In a parent 400 wide with anchors
// 0 to 0.5, a wanted width of 250 stores a delta of 50.
void RectTransform::SetSize(glm::vec2 size) { _sizeDelta = size - (_anchorMax - _anchorMin) * ParentRect().Size; }

// With insets of 10 left and 30 right, a parent 200 wide and a centred pivot, the delta is -40 and
// the offset -10, leaving a width of 160. The offset uses the current pivot, so set the pivot
// first.
void RectTransform::Stretch(const Padding& insets) {
  _anchorMin = {0.f, 0.f};
  _anchorMax = {1.f, 1.f};
  _sizeDelta = {-(insets.Left + insets.Right), -(insets.Top + insets.Bottom)};
  // The pivot sits at the same fraction of the inset rectangle as of the parent's.
  _anchoredPosition = {insets.Left * (1.f - _pivot.x) - insets.Right * _pivot.x,
                       insets.Bottom * (1.f - _pivot.y) - insets.Top * _pivot.y};
}

// [SECTION] Geometry

Canvas* RectTransform::GetCanvas() const {
  for (const GameObject* go = &Owner(); go; go = go->Parent())
    if (auto* c = go->GetComponent<Canvas>()) return c;
  return nullptr;
}

UIRect RectTransform::ParentRect() {
  if (_canvasSelf) return UIRect{};
  RectTransform* parent = ParentElement(Owner());
  return parent ? parent->LocalRect() : UIRect{};
}

glm::vec2 RectTransform::SizeIn(const UIRect& parentRect) const {
  if (_canvasSelf) return _canvasSelf->Size();
  // Insets wider than the parent would give a negative size, so it stops at zero.
  return glm::max((_anchorMax - _anchorMin) * parentRect.Size + _sizeDelta, glm::vec2(0.f));
}

glm::vec2 RectTransform::PivotPlaceIn(const UIRect& parentRect) const {
  if (_canvasSelf) return glm::vec2(0.f);
  glm::vec2 lo = parentRect.Min + _anchorMin * parentRect.Size;
  glm::vec2 hi = parentRect.Min + _anchorMax * parentRect.Size;
  return lo + (hi - lo) * _pivot + _anchoredPosition;
}

glm::vec2 RectTransform::Size() { return SizeIn(ParentRect()); }

UIRect RectTransform::LocalRect() {
  if (_canvasSelf) return UIRect{glm::vec2(0.f), _canvasSelf->Size()};
  return RectAroundPivot(Size(), _pivot);
}

void RectTransform::AbsorbTransformMove(const UIRect& parentRect) {
  glm::vec2 lp = glm::vec2(GetTransform().LocalPosition());
  // Without an earlier write there is nothing to compare with, so the first call only records the
  // Transform's place and leaves the offset alone.
  if (!_hasWritten) {
    _written = lp;
    _hasWritten = true;
    return;
  }
  if (lp == _written) return;
  // Measured from the anchors in the current parent, so re-parenting works as well.
  glm::vec2 anchorsPart = PivotPlaceIn(parentRect) - _anchoredPosition;
  // If the anchors' part is 20 and the layout wrote 30, a Transform found at 45 makes the offset
  // 25.
  _anchoredPosition = lp - anchorsPart;
  _written = lp;
}

glm::mat4 RectTransform::PlaceAndMatrix(const UIRect& parentRect) {
  Transform& t = GetTransform();
  if (_canvasSelf) return glm::mat4(1.f);  // the canvas is the root of its space
  AbsorbTransformMove(parentRect);
  glm::vec2 place = PivotPlaceIn(parentRect);
  glm::vec3 lp = t.LocalPosition();
  t.SetLocalPosition({place.x, place.y, lp.z});
  _written = place;
  glm::mat4 m = glm::translate(glm::mat4(1.f), glm::vec3(place, lp.z));
  m *= glm::mat4_cast(t.LocalRotation());
  // The display scale goes into the matrix alone, so the Transform's own scale stays as its owner
  // set it.
  return glm::scale(m, t.LocalScale() * glm::vec3(_displayScale, 1.f));
}

glm::mat4 RectTransform::ParentToCanvas(UIRect& parentRect) {
  parentRect = UIRect{};
  if (_canvasSelf) return glm::mat4(1.f);
  // Objects without a RectTransform between two elements contribute their plain pose.
  glm::mat4 between(1.f);
  RectTransform* parentRt = nullptr;
  for (GameObject* p = Owner().Parent(); p; p = p->Parent()) {
    if ((parentRt = p->GetComponent<RectTransform>())) break;
    // Outer poses multiply from the left, because the walk goes from the child upwards.
    between = p->GetTransform().LocalMatrix() * between;
  }
  if (!parentRt) return between;
  parentRect = parentRt->LocalRect();
  return parentRt->LocalToCanvas() * between;
}

glm::mat4 RectTransform::LocalToCanvas() {
  if (_canvasSelf) return glm::mat4(1.f);
  UIRect parentRect;
  glm::mat4 parentToCanvas = ParentToCanvas(parentRect);
  return parentToCanvas * PlaceAndMatrix(parentRect);
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() {
  glm::mat4 m = LocalToCanvas();
  UIRect r = LocalRect();
  auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.f, 1.f)); };
  return {at(r.Min.x, r.Min.y), at(r.Min.x, r.Max().y), at(r.Max().x, r.Max().y), at(r.Max().x, r.Min.y)};
}

glm::vec2 RectTransform::CanvasPosition() { return glm::vec2(LocalToCanvas() * glm::vec4(0.f, 0.f, 0.f, 1.f)); }

// [SECTION] Screen

glm::vec2 RectTransform::ScreenPosition() {
  Canvas* c = GetCanvas();
  return c ? c->CanvasToScreen(CanvasPosition()) : CanvasPosition();
}

void RectTransform::SetScreenPosition(glm::vec2 screen) {
  if (_canvasSelf) return;
  Canvas* c = GetCanvas();
  glm::vec2 target = c ? c->ScreenToCanvas(screen) : screen;
  UIRect parentRect;
  glm::mat4 toParent = glm::inverse(ParentToCanvas(parentRect));
  AbsorbTransformMove(parentRect);
  // The pivot's wanted place in the parent's space, less the anchors' part of it.
  glm::vec2 wanted = glm::vec2(toParent * glm::vec4(target, 0.f, 1.f));
  // The current place already contains the old offset, so adding the difference lands the pivot on
  // the target. The Transform follows at the next layout.
  _anchoredPosition += wanted - PivotPlaceIn(parentRect);
}

UIRect RectTransform::ScreenRect() {
  Canvas* c = GetCanvas();
  auto corners = GetWorldCorners();
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (auto& p : corners) {
    glm::vec2 s = c ? c->CanvasToScreen(glm::vec2(p)) : glm::vec2(p);
    // Rotation and the downward screen y can make any corner the extreme one, so all four are
    // compared.
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  return UIRect{lo, hi - lo};
}

bool RectTransform::ScreenToLocalPoint(glm::vec2 screen, glm::vec2& local) {
  Canvas* c = GetCanvas();
  if (!c) return false;
  glm::mat4 m = LocalToCanvas();
  float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
  if (std::abs(det) < 1e-12f) return false;
  glm::vec2 p = c->ScreenToCanvas(screen);
  local = glm::vec2(glm::inverse(m) * glm::vec4(p, 0.f, 1.f));
  return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) {
  glm::vec2 local;
  // The conversion must succeed first, since `local` is not set when it fails.
  return ScreenToLocalPoint(screen, local) && LocalRect().Contains(local);
}

}  // namespace mf
