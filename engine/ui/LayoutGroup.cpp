/*
 * Computes sizes from the children upwards and places the children inside the group's rectangle.
 * OwnSizes combines what ChildSizes reports for each child, and ChildSizes calls OwnSizes on a
 * nested group, so a request runs down the tree. Arrange fits the group first, then works out a
 * cell per child along and across the main axis, and finally writes the rectangles. Cell positions
 * count from the left and from the top downwards until that last step.
 */
#include "engine/ui/LayoutGroup.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/ui/LayoutElement.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIComponents.hpp"

namespace mf {

float LayoutGroup::PaddingOn(int axis) const {
  return axis == 0 ? _padding.Left + _padding.Right : _padding.Top + _padding.Bottom;
}
float LayoutGroup::PaddingStart(int axis) const { return axis == 0 ? _padding.Left : _padding.Top; }
float LayoutGroup::AlignmentOn(int axis) const {
  return axis == 0 ? HorizontalFraction(_alignment) : VerticalFractionFromTop(_alignment);
}

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* t : GetTransform().Children()) {
    GameObject& child = t->Owner();
    if (!child.ActiveSelf()) continue;
    UIComponents parts = UIComponents::Of(child);
    if (!parts.Rect || (parts.Element && parts.Element->IgnoreLayout())) continue;
    out.push_back(parts.Rect);
  }
  // Reversed after filtering, so every later step sees the children in placing order.
  if (_reverse) std::reverse(out.begin(), out.end());
  return out;
}

LayoutGroup::Sizes LayoutGroup::ChildSizes(RectTransform& child, int axis) {
  Sizes s;
  if (!_control[axis]) {
    s.Min = s.Preferred = child.Size()[axis];
  } else {
    UIComponents parts = UIComponents::Of(child.Owner());
    LayoutElement* le = parts.Element;
    LayoutGroup* group = parts.Layout;
    Sizes nested = group ? group->OwnSizes(axis) : Sizes{};
    // For each value the LayoutElement wins if it is not negative, then the nested group, then 0.
    // An explicit 0 therefore overrides a nested group.
    s.Min = le && le->MinSize()[axis] >= 0.f ? le->MinSize()[axis] : nested.Min;
    s.Preferred = le && le->PreferredSize()[axis] >= 0.f ? le->PreferredSize()[axis] : nested.Preferred;
    s.Flexible = le && le->FlexibleSize()[axis] >= 0.f ? le->FlexibleSize()[axis] : nested.Flexible;
    // Keeps Preferred from falling below Min, which the shrinking in Arrange relies on: a minimum
    // of 50 with no preferred size gives 50 for both.
    s.Preferred = std::max(s.Preferred, s.Min);
  }
  if (_expand[axis]) s.Flexible = std::max(s.Flexible, 1.f);
  return s;
}

// Sums along the main axis and takes the largest across it. Preferred sizes 100 and 60 with
// spacing 10 and padding 5 on each side give 180 along, 110 across.
LayoutGroup::Sizes LayoutGroup::OwnSizes(int axis) {
  auto children = LaidOutChildren();
  Sizes total;
  bool along = axis == _axis;
  for (RectTransform* c : children) {
    Sizes s = ChildSizes(*c, axis);
    if (along) {
      total.Min += s.Min;
      total.Preferred += s.Preferred;
      total.Flexible += s.Flexible;
    } else {
      total.Min = std::max(total.Min, s.Min);
      total.Preferred = std::max(total.Preferred, s.Preferred);
      total.Flexible = std::max(total.Flexible, s.Flexible);
    }
  }
  float gaps = along && children.size() > 1 ? _spacing * static_cast<float>(children.size() - 1) : 0.f;
  total.Min += PaddingOn(axis) + gaps;
  total.Preferred += PaddingOn(axis) + gaps;
  return total;
}

void LayoutGroup::Arrange() {
  auto& self = RectTransform::Of(Owner());
  // Fitting comes before the area is read below, since the cells are cut from the new size. It
  // also runs with no children, leaving just the padding.
  for (int axis = 0; axis < 2; ++axis) {
    if (!_fit[axis]) continue;
    glm::vec2 size = self.Size();
    size[axis] = OwnSizes(axis).Preferred;
    self.SetSize(size);
  }

  auto children = LaidOutChildren();
  if (children.empty()) return;
  glm::vec2 area = self.Size();
  size_t n = children.size();

  // Each child's cell along both axes: offset from the left/top edge and length.
  std::vector<glm::vec2> cellPos(n), cellSize(n), ownSize(n);
  for (size_t i = 0; i < n; ++i) ownSize[i] = children[i]->Size();

  // Along the main axis: preferred sizes, shrunk towards the minimums when the room is
  // short, spare room to the flexible ones, or else the row shifted by the alignment.
  {
    int a = _axis;
    std::vector<Sizes> sizes(n);
    float sumMin = 0, sumPref = 0, sumFlex = 0;
    for (size_t i = 0; i < n; ++i) {
      sizes[i] = ChildSizes(*children[i], a);
      sumMin += sizes[i].Min;
      sumPref += sizes[i].Preferred;
      sumFlex += sizes[i].Flexible;
    }
    float room = area[a] - PaddingOn(a) - _spacing * static_cast<float>(n - 1);
    float lerp = 1.f, perFlex = 0.f, lead = 0.f;
    // Three cases. Short of room, sizes slide between minimum and preferred: room 150 with sums
    // 100 and 200 gives lerp 0.5. Below the minimums lerp stays 0 and the children overflow. With
    // spare room, 300 against 200 and weights 1 and 3 gives perFlex 25, so 25 and 75 extra.
    // Without weights, the alignment shifts the whole row.
    if (room < sumPref)
      lerp = sumPref > sumMin ? std::clamp((room - sumMin) / (sumPref - sumMin), 0.f, 1.f) : 1.f;
    else if (sumFlex > 0.f)
      perFlex = (room - sumPref) / sumFlex;
    else
      lead = (room - sumPref) * AlignmentOn(a);
    float pos = PaddingStart(a) + lead;
    for (size_t i = 0; i < n; ++i) {
      float len = sizes[i].Min + (sizes[i].Preferred - sizes[i].Min) * lerp + sizes[i].Flexible * perFlex;
      cellPos[i][a] = pos;
      cellSize[i][a] = len;
      pos += len + _spacing;
    }
  }
  // Across: each child on its own, within the inner room.
  {
    int c = 1 - _axis;
    float inner = area[c] - PaddingOn(c);
    for (size_t i = 0; i < n; ++i) {
      Sizes s = ChildSizes(*children[i], c);
      // A flexible child fills the inner room; another stops at its preferred size. Neither goes
      // below its minimum, even if it then sticks out.
      float len = s.Flexible > 0.f ? std::max(s.Min, inner) : std::max(s.Min, std::min(inner, s.Preferred));
      cellPos[i][c] = PaddingStart(c) + (inner - len) * AlignmentOn(c);
      cellSize[i][c] = len;
    }
  }

  for (size_t i = 0; i < n; ++i) {
    RectTransform& child = *children[i];
    glm::vec2 size = ownSize[i];
    glm::vec2 pos = cellPos[i];
    for (int axis = 0; axis < 2; ++axis) {
      // A controlled axis takes the cell's length. Otherwise the child keeps its size and is
      // aligned within the cell: 60 in a cell of 100, centred, moves by 20.
      if (_control[axis])
        size[axis] = cellSize[i][axis];
      else
        pos[axis] += (cellSize[i][axis] - size[axis]) * AlignmentOn(axis);
    }
    glm::vec2 pivot = child.Pivot();
    child.AbsorbTransformMove(UIRect{});  // the group decides the place: a direct move is dropped
    child.SetAnchors({0.f, 1.f}, {0.f, 1.f});
    child.SetSizeDelta(size);
    // Turns the top-left corner, y down, into the pivot's position from the upper-left anchor, y
    // up. Position (10, 20), size (100, 40) and a centred pivot give (60, -40).
    child.SetAnchoredPosition({pos.x + size.x * pivot.x, -pos.y - size.y * (1.f - pivot.y)});
  }
}

}  // namespace mf
