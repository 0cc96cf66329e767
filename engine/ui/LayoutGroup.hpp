#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/ui/UITypes.hpp"

namespace mf {

class RectTransform;

// Places its active children in a row (HorizontalLayoutGroup) or a column
// (VerticalLayoutGroup), first child at the left or top, inside the padding, with spacing
// between them. When it controls a child's size along an axis it sizes the child from its
// LayoutElement (or nested group), otherwise the child keeps its size. Force-expand hands
// the spare room to the children's cells. The group re-arranges its children at every
// layout pass (each frame before input and drawing) and on LayoutRebuilder::ForceRebuild;
// it sets the children's anchors to its upper-left corner.
class LayoutGroup : public Component {
public:
  const Padding& GetPadding() const { return _padding; }
  void SetPadding(const Padding& p) { _padding = p; }
  float Spacing() const { return _spacing; }
  void SetSpacing(float s) { _spacing = s; }
  TextAnchor ChildAlignment() const { return _alignment; }
  void SetChildAlignment(TextAnchor a) { _alignment = a; }
  bool ControlChildWidth() const { return _control[0]; }
  bool ControlChildHeight() const { return _control[1]; }
  void SetControlChildSize(bool width, bool height) {
    _control[0] = width;
    _control[1] = height;
  }
  bool ChildForceExpandWidth() const { return _expand[0]; }
  bool ChildForceExpandHeight() const { return _expand[1]; }
  void SetChildForceExpand(bool width, bool height) {
    _expand[0] = width;
    _expand[1] = height;
  }
  bool ReverseArrangement() const { return _reverse; }
  void SetReverseArrangement(bool v) { _reverse = v; }
  // Sizes the group itself to its preferred size along these axes (a list that grows
  // with its content).
  void SetFitToContent(bool width, bool height) {
    _fit[0] = width;
    _fit[1] = height;
  }
  bool FitsWidth() const { return _fit[0]; }
  bool FitsHeight() const { return _fit[1]; }

  // 0 = horizontal row, 1 = vertical column.
  int MainAxis() const { return _axis; }

  struct Sizes {
    float Min = 0, Preferred = 0, Flexible = 0;
  };
  // The group's own sizes along an axis, from its children.
  Sizes OwnSizes(int axis);
  // Applies fit-to-content, then places the children. Called by the layout pass.
  void Arrange();

private:
  // Only the row and the column exist: the layout pass recognises them by exact type.
  friend class HorizontalLayoutGroup;
  friend class VerticalLayoutGroup;
  explicit LayoutGroup(int axis) : _axis(axis) {}

  std::vector<RectTransform*> LaidOutChildren() const;
  Sizes ChildSizes(RectTransform& child, int axis);
  float PaddingOn(int axis) const;
  float PaddingStart(int axis) const;  // left, or top
  float AlignmentOn(int axis) const;   // 0 at the left/top, 1 at the right/bottom

  Padding _padding;
  float _spacing = 0.f;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  bool _control[2] = {false, false};
  bool _expand[2] = {true, true};
  bool _fit[2] = {false, false};
  bool _reverse = false;
  int _axis;
};

}  // namespace mf
