/*
 * Builds small trees of row and column groups, runs a layout pass and compares the children's
 * places and sizes with sums worked out by hand. Places are measured right and down from the
 * group's upper-left corner. A pass has to run between a change and its check: either the UI
 * system's normal update or a forced rebuild of one subtree.
 */
#include "UiTestKit.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/LayoutElement.hpp"
#include "engine/ui/LayoutRebuilder.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"

using namespace mf;
using namespace mf::test;

class LayoutGroupTest : public UiTest {
protected:
  // A child's place inside its group: left edge and top edge measured from the group's
  // upper-left corner (downwards), and its size.
  struct Placed {
    glm::vec2 FromTopLeft;
    glm::vec2 Size;
  };
  Placed PlaceOf(GameObject& child) {
    // Corners 0, 1 and 2 are used as lower-left, upper-left and upper-right. World y points up, so
    // the child's top is subtracted from the group's to get a distance that grows downwards. The
    // child must have a parent.
    auto g = RectTransform::Of(*child.Parent()).GetWorldCorners();
    auto c = RectTransform::Of(child).GetWorldCorners();
    return {{c[1].x - g[1].x, g[1].y - c[1].y}, {c[2].x - c[1].x, c[1].y - c[0].y}};
  }
  GameObject& Child(GameObject& parent, glm::vec2 size, glm::vec2 preferred = {-1, -1}, glm::vec2 flexible = {-1, -1}) {
    GameObject& go = MakeBox(parent, "child", {0, 0}, size);
    // Only the x values decide this, so asking for a height alone adds no LayoutElement. The
    // default of -1 means not set.
    if (preferred.x >= 0 || flexible.x >= 0) {
      auto& le = go.AddComponent<LayoutElement>();
      le.SetPreferredSize(preferred);
      le.SetFlexibleSize(flexible);
    }
    return go;
  }
};

TEST_F(LayoutGroupTest, ColumnStacksChildrenInsidePaddingWithSpacingAndAlignment) {
  GameObject& canvas = MakeCanvas();
  GameObject& column = MakeBox(canvas, "column", {0, 0}, {600, 1000});
  auto& group = column.AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom, which leaves 600 - 10 - 20 = 570 across and 1000 - 30 -
  // 40 = 930 down.
  group.SetPadding({10, 20, 30, 40});
  group.SetSpacing(15);
  group.SetChildForceExpand(false, false);
  GameObject& a = Child(column, {100, 50});
  GameObject& hidden = Child(column, {100, 100});
  hidden.SetActive(false);
  GameObject& b = Child(column, {200, 80});
  GameObject& manual = Child(column, {150, 60});
  manual.AddComponent<LayoutElement>().SetIgnoreLayout(true);

  struct Case {
    TextAnchor Alignment;
    glm::vec2 A, B;  // expected upper-left corners
  };
  // Inner room: 570 wide, 930 tall; the children take 50 + 15 + 80 = 145 of it.
  const Case cases[] = {
      {TextAnchor::UpperLeft, {10, 30}, {10, 95}},
      {TextAnchor::MiddleCenter, {10 + 235, 30 + 392.5f}, {10 + 185, 95 + 392.5f}},
      {TextAnchor::LowerRight, {10 + 470, 30 + 785}, {10 + 370, 95 + 785}},
  };
  // For MiddleCenter, a moves right by (570 - 100) / 2 = 235, b by (570 - 200) / 2 = 185, and both
  // down by (930 - 145) / 2 = 392.5. The inactive and the ignored child add neither height nor
  // spacing.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Alignment));
    group.SetChildAlignment(c.Alignment);
    UISystem::Get().UpdateLayout();
    EXPECT_TRUE(Near(PlaceOf(a).FromTopLeft, c.A));
    EXPECT_TRUE(Near(PlaceOf(b).FromTopLeft, c.B));
    EXPECT_TRUE(Near(PlaceOf(b).Size, {200, 80})) << "sizes are kept when not controlled";
  }
  EXPECT_TRUE(Near(RectTransform::Of(manual).AnchoredPosition(), {0, 0})) << "an ignored child is left alone";
}

TEST_F(LayoutGroupTest, RowControlsChildSizes) {
  GameObject& canvas = MakeCanvas();
  GameObject& row = MakeBox(canvas, "row", {0, 0}, {900, 200});
  auto& group = row.AddComponent<HorizontalLayoutGroup>();
  group.SetSpacing(10);
  group.SetControlChildSize(true, true);

  // Force-expand: the 580 units beyond the preferred widths go by flexible weight.
  GameObject& a = Child(row, {1, 1}, {100, 50});
  GameObject& b = Child(row, {1, 1}, {200, 50});
  GameObject& c = Child(row, {1, 1}, {0, 50}, {2, -1});
  // Two gaps leave 880, and 880 - 300 preferred = 580. Force-expand counts a and b as weight 1
  // beside c's 2, so one share is 580 / 4 = 145: the widths are 100 + 145, 200 + 145 and 0 + 2 *
  // 145.
  UISystem::Get().UpdateLayout();
  EXPECT_TRUE(Near(PlaceOf(a).Size, {245, 200}));
  EXPECT_TRUE(Near(PlaceOf(b).Size, {345, 200}));
  EXPECT_TRUE(Near(PlaceOf(c).Size, {290, 200}));
  EXPECT_TRUE(Near(PlaceOf(c).FromTopLeft, {245 + 10 + 345 + 10, 0}));

  // Without expansion and short of room, widths shrink from preferred towards minimum.
  group.SetChildForceExpand(false, false);
  c.SetActive(false);
  for (GameObject* go : {&a, &b}) go->GetComponent<LayoutElement>()->SetMinSize({100, 20});
  a.GetComponent<LayoutElement>()->SetPreferredSize({300, 50});
  b.GetComponent<LayoutElement>()->SetPreferredSize({400, 50});
  RectTransform::Of(row).SetSizeDelta({510, 200});
  // With c inactive one gap remains, so 500 is shared. That lies (500 - 200) / (700 - 200) = 0.6
  // of the way from the minimum to the preferred total: 100 + 0.6 * 200 = 220 and 100 + 0.6 * 300
  // = 280.
  UISystem::Get().UpdateLayout();
  EXPECT_TRUE(Near(PlaceOf(a).Size, {220, 50}));
  EXPECT_TRUE(Near(PlaceOf(b).Size, {280, 50}));
}

TEST_F(LayoutGroupTest, NestedGroupFitsItsContentAndRebuildsAtOnce) {
  GameObject& canvas = MakeCanvas();
  GameObject& outer = MakeBox(canvas, "outer", {0, 0}, {800, 1200});
  auto& og = outer.AddComponent<VerticalLayoutGroup>();
  og.SetControlChildSize(true, true);
  // Width expands and height does not, so the list fills 800 across but gets only its preferred
  // height.
  og.SetChildForceExpand(true, false);
  og.SetSpacing(20);
  GameObject& list = MakeBox(outer, "list", {0, 0}, {10, 10});
  auto& lg = list.AddComponent<VerticalLayoutGroup>();
  lg.SetPadding({5, 5, 10, 10});
  lg.SetSpacing(4);
  lg.SetControlChildSize(true, true);
  lg.SetChildForceExpand(true, false);
  Child(list, {1, 1}, {50, 60});
  Child(list, {1, 1}, {50, 70});
  GameObject& footer = Child(outer, {1, 1}, {50, 100});

  LayoutRebuilder::ForceRebuild(RectTransform::Of(outer));
  EXPECT_TRUE(Near(PlaceOf(list).Size, {800, 10 + 60 + 4 + 70 + 10})) << "the nested list's preferred height";
  EXPECT_TRUE(Near(PlaceOf(footer).FromTopLeft, {0, 154 + 20}));

  // A row added and rebuilt is in place before any frame runs.
  Child(list, {1, 1}, {50, 30});
  LayoutRebuilder::ForceRebuild(RectTransform::Of(outer));
  // The new row adds its 30 and one more gap of 4, which pushes the footer down by 34.
  EXPECT_TRUE(Near(PlaceOf(footer).FromTopLeft, {0, 154 + 34 + 20}));

  // Fit-to-content on a group that is not itself laid out.
  GameObject& panel = MakeBox(canvas, "panel", {0, 0}, {300, 5});
  auto& pg = panel.AddComponent<VerticalLayoutGroup>();
  // Only the height is fitted: 8 + 100 + 100 + 8 = 216. Child sizes are not controlled here, so
  // the boxes' own heights count.
  pg.SetFitToContent(false, true);
  pg.SetPadding({0, 0, 8, 8});
  Child(panel, {300, 100});
  Child(panel, {300, 100});
  LayoutRebuilder::ForceRebuild(RectTransform::Of(panel));
  EXPECT_FLOAT_EQ(RectTransform::Of(panel).Size().y, 216.f);
}
