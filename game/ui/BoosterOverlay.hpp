#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class BoosterData;
class CanvasGroup;

// The hint shown while a booster is selected: the screen dimmed but for the field, the
// booster's icon, title and hint.
class BoosterOverlay : public Component {
public:
  static BoosterOverlay& Create(GameObject& canvasParent);

  void Initialize(const BoosterData& data);
  void EnableMask(bool isOn) { _maskOn = isOn; }
  bool MaskEnabled() const { return _maskOn; }
  CanvasGroup& Cg() const { return *_cg.Get(); }
  const BoosterData* Data() const { return _data; }

private:
  ObjectRef<CanvasGroup> _cg;
  const BoosterData* _data = nullptr;
  bool _maskOn = false;
};

}  // namespace mf
