#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace mf {

// Sizes a layout group uses for this child when it controls the child's size: minimum,
// preferred and the weight of the extra space it takes (flexible). Negative = not set.
class LayoutElement final : public Component {
public:
  glm::vec2 MinSize() const { return _min; }
  glm::vec2 PreferredSize() const { return _preferred; }
  glm::vec2 FlexibleSize() const { return _flexible; }
  void SetMinSize(glm::vec2 v) { _min = v; }
  void SetPreferredSize(glm::vec2 v) { _preferred = v; }
  void SetFlexibleSize(glm::vec2 v) { _flexible = v; }
  // Left out of its parent's layout altogether (placed by hand).
  bool IgnoreLayout() const { return _ignore; }
  void SetIgnoreLayout(bool v) { _ignore = v; }

private:
  glm::vec2 _min{-1.f};
  glm::vec2 _preferred{-1.f};
  glm::vec2 _flexible{-1.f};
  bool _ignore = false;
};

}  // namespace mf
