/*
 * Converts between screen pixels, with y down from the top, and canvas units, with y up from the
 * bottom. Both directions share one scale factor, worked out from the current screen size on each
 * call, so a resize counts at once. The life-cycle methods claim the object's RectTransform as
 * root and keep the canvas registered with UISystem while it is enabled.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISystem.hpp"

namespace mf {

float Canvas::ScaleFactor() const {
  glm::vec2 screen = glm::vec2(UISystem::Get().ScreenSize());
  glm::vec2 ref = glm::max(_reference, glm::vec2(1.f));
  float byWidth = screen.x / ref.x;
  float byHeight = screen.y / ref.y;
  float k = 1.f;
  switch (_scaleMode) {
    // With a 1080x1920 reference on a 1080x2400 screen the ratios are 1 and 1.25, so Fit takes 1.
    case CanvasScaleMode::Fit: k = std::min(byWidth, byHeight); break;
    case CanvasScaleMode::MatchWidth: k = byWidth; break;
    case CanvasScaleMode::MatchHeight: k = byHeight; break;
  }
  return k > 0.f ? k : 1.f;  // a zero-sized (minimised) screen keeps the geometry finite
}

glm::vec2 Canvas::Size() const { return glm::vec2(UISystem::Get().ScreenSize()) / ScaleFactor(); }

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screen) const {
  float k = ScaleFactor();
  float h = static_cast<float>(UISystem::Get().ScreenSize().y);
  return {screen.x / k, (h - screen.y) / k};
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvas) const {
  float k = ScaleFactor();
  float h = static_cast<float>(UISystem::Get().ScreenSize().y);
  return {canvas.x * k, h - canvas.y * k};
}

RectTransform& Canvas::Rect() {
  auto& rt = RectTransform::Of(Owner());
  rt._canvasSelf = this;
  return rt;
}

void Canvas::Awake() { Rect(); }

void Canvas::OnEnable() {
  Rect();
  _enableSeq = UISystem::Get().AddCanvas(this);
}

void Canvas::OnDisable() { UISystem::Get().RemoveCanvas(this); }

void Canvas::OnDestroy() {
  if (auto* rt = Owner().GetComponent<RectTransform>())
    if (rt->_canvasSelf == this) rt->_canvasSelf = nullptr;
}

}  // namespace mf
