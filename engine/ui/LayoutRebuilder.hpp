#pragma once

namespace mf {

class RectTransform;

// Layout groups arrange their children at every layout pass (before input and before
// drawing). Code that reads positions right after changing a layout's content (adding
// rows, switching tabs) rebuilds it at once with this.
class LayoutRebuilder {
public:
  static void ForceRebuild(RectTransform& root);
};

}  // namespace mf
