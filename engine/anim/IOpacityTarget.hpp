#pragma once

namespace mf {

// Something whose opacity a clip or a tween can drive: render and UI components implement
// it next to Component. Opacity is in [0, 1].
class IOpacityTarget {
public:
  virtual ~IOpacityTarget() = default;
  virtual float Opacity() const = 0;
  virtual void SetOpacity(float opacity) = 0;
};

}  // namespace mf
