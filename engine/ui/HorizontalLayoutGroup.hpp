#pragma once
#include "engine/ui/LayoutGroup.hpp"

namespace mf {

// A row: children from left to right.
class HorizontalLayoutGroup final : public LayoutGroup {
public:
  HorizontalLayoutGroup() : LayoutGroup(0) {}
};

}  // namespace mf
