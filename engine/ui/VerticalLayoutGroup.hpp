#pragma once
#include "engine/ui/LayoutGroup.hpp"

namespace mf {

// A column: children from top to bottom.
class VerticalLayoutGroup final : public LayoutGroup {
public:
  VerticalLayoutGroup() : LayoutGroup(1) {}
};

}  // namespace mf
