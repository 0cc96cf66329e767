#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class BoosterData;
class CanvasGroup;
class CutoutOverlay;
class GameObject;
class Image;
class LocalizeTextComponent;

// The hint shown while a booster is selected: the screen dims except for a cut-out around
// the field, and a card at the top names the booster and says how to use it. The panel
// fades it through its canvas group; the overlay itself never catches a touch, so the
// field and the booster buttons stay in reach.
class BoosterOverlay : public Component {
public:
  // The default look over the whole of `canvasParent` (create it before the booster
  // buttons, so that they are drawn over the dim). Comes alive transparent, mask off.
  static BoosterOverlay& Create(GameObject& canvasParent);

  // The booster's icon (at its IconSize), title and hint.
  void Initialize(const BoosterData& data);
  // On: the dim has its hole around the field; off: it dims everything.
  void EnableMask(bool isOn);
  bool MaskEnabled() const { return _maskEnabled; }
  CanvasGroup& Cg();
  CutoutOverlay* CutoutMask() const { return _cutoutMask.Get(); }

  void SetParts(CanvasGroup* cg, CutoutOverlay* mask, Image* icon, LocalizeTextComponent* title,
                LocalizeTextComponent* hint);
  // Screen pixels left between the field's edge and the hole's.
  void SetHolePadding(float pixels) { _holePadding = pixels; }

protected:
  // After every update: while the mask is on and the overlay shows, the hole follows the
  // field as the camera frames it. Must not start tweens.
  void LateUpdate() override;

private:
  void PlaceHole();

  ObjectRef<CanvasGroup> _cg;
  ObjectRef<CutoutOverlay> _cutoutMask;
  ObjectRef<Image> _icon;
  ObjectRef<LocalizeTextComponent> _titleText;
  ObjectRef<LocalizeTextComponent> _hintText;
  bool _maskEnabled = false;
  float _holePadding = 14.f;
};

}  // namespace mf
