#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace mf {

class RectTransform;

// How a canvas maps its reference resolution to the screen.
enum class CanvasScaleMode {
  Fit,          // the whole reference fits inside the screen (the smaller of both ratios)
  MatchWidth,   // the reference width fills the screen width
  MatchHeight,  // the reference height fills the screen height
};

// A screen layer of UI elements. Canvases are drawn from the lowest sort order up (equal
// orders in the order they were enabled) and hit-tested from the top down. The canvas's
// own rectangle covers the whole screen in canvas units: origin at the lower-left corner,
// y up, one unit = ScaleFactor() pixels. Keep canvases on root objects (or under objects
// that are not moved): their own Transform is not part of the UI space.
class Canvas final : public Component {
public:
  static constexpr glm::vec2 DefaultReference{1080.f, 1920.f};

  int SortOrder() const { return _sortOrder; }
  void SetSortOrder(int order) { _sortOrder = order; }
  glm::vec2 ReferenceResolution() const { return _reference; }
  void SetReferenceResolution(glm::vec2 r) { _reference = r; }
  CanvasScaleMode ScaleMode() const { return _scaleMode; }
  void SetScaleMode(CanvasScaleMode m) { _scaleMode = m; }

  float ScaleFactor() const;  // screen pixels per canvas unit
  glm::vec2 Size() const;     // the screen in canvas units
  glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
  glm::vec2 CanvasToScreen(glm::vec2 canvas) const;
  RectTransform& Rect();

  uint64_t EnableSequence() const { return _enableSeq; }

protected:
  // When first active: takes the object's RectTransform as the root of the layer.
  void Awake() override;
  // Joins the drawn and hit-tested layers; nothing else may rely on the order yet.
  void OnEnable() override;
  // Leaves the layers.
  void OnDisable() override;
  // Releases the object's RectTransform from its root role.
  void OnDestroy() override;

private:
  int _sortOrder = 0;
  glm::vec2 _reference = DefaultReference;
  CanvasScaleMode _scaleMode = CanvasScaleMode::Fit;
  uint64_t _enableSeq = 0;
};

}  // namespace mf
