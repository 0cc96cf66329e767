/*
 * Checks that anchors, pivots, offsets and canvas scale put elements where hand-worked rectangles
 * say, in canvas units and in pixels. Canvas y runs up from the bottom and screen y down from the
 * top, so expected values are flipped before comparing. The later tests go the other way, from
 * screen points and direct Transform moves back to layout positions.
 */
#include <glm/gtc/quaternion.hpp>

#include "UiTestKit.hpp"

using namespace mf;
using namespace mf::test;

namespace {
// A rectangle in canvas units (y up) as the screen rectangle it must appear as.
UIRect ToScreen(glm::vec2 lo, glm::vec2 hi, float k, float screenHeight) {
  // The upper edge in canvas units becomes the smaller screen y. At scale 0.5 on a 960 pixel high
  // screen, (860, 1790) to (1060, 1890) gives a corner at (430, 960 - 945 = 15) and a size of 100
  // x 50.
  return UIRect{{lo.x * k, screenHeight - hi.y * k}, (hi - lo) * k};
}
}  // namespace

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, AnchorsAndPivotsPlaceElementsAtTwoScreenSizes) {
  struct Size {
    glm::ivec2 Screen;
    float Scale;        // pixels per canvas unit when the reference fits
    float CanvasWidth;  // the canvas is 1920 units tall in both
  };
  // The scale is the smaller of width / 1080 and height / 1920. For 1200 x 1600 these are 1.11 and
  // 0.83, so height decides and the canvas becomes 1200 / 0.8333 = 1440 units wide.
  for (const Size& s : {Size{{540, 960}, 0.5f, 1080.f}, Size{{1200, 1600}, 1600.f / 1920.f, 1440.f}}) {
    SCOPED_TRACE(testing::Message() << s.Screen.x << "x" << s.Screen.y);
    SetScreen(s.Screen);
    GameObject& canvas = MakeCanvas();
    float w = s.CanvasWidth;
    GameObject& badge = MakeElement(canvas, "badge", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
    // With anchors spread across the full width, the size is relative: -100 means 50 units less on
    // each side, while the height of 150 is absolute because both anchors share the same y.
    GameObject& bar = MakeElement(canvas, "bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-100, 150});
    GameObject& box = MakeElement(canvas, "box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 20}, {300, 200});
    GameObject& inset = _world.Create("inset", &box.GetTransform());
    // The insets are left, right, top, bottom. The box spans 980 to 1180 in y, so the inset spans
    // 980 + 40 = 1020 to 1180 - 30 = 1150.
    RectTransform::Of(inset).Stretch({10, 20, 30, 40});

    EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->ScaleFactor(), s.Scale);
    EXPECT_TRUE(Near(canvas.GetComponent<Canvas>()->Size(), {w, 1920}, 0.01f));
    struct Case {
      GameObject* Element;
      glm::vec2 Lo, Hi;  // expected canvas rectangle
    };
    const Case cases[] = {
        {&badge, {w - 220, 1790}, {w - 20, 1890}},
        {&bar, {50, 40}, {w - 50, 190}},
        {&box, {w / 2 + 10, 980}, {w / 2 + 310, 1180}},
        {&inset, {w / 2 + 20, 1020}, {w / 2 + 290, 1150}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Element->Name());
      UIRect want = ToScreen(c.Lo, c.Hi, s.Scale, static_cast<float>(s.Screen.y));
      UIRect got = RectTransform::Of(*c.Element).ScreenRect();
      EXPECT_TRUE(Near(got.Min, want.Min, 0.01f));
      EXPECT_TRUE(Near(got.Size, want.Size, 0.01f));
      auto corners = RectTransform::Of(*c.Element).GetWorldCorners();
      EXPECT_TRUE(Near(glm::vec2(corners[0]), c.Lo, 0.01f)) << "lower-left corner in canvas units";
      EXPECT_TRUE(Near(glm::vec2(corners[2]), c.Hi, 0.01f)) << "upper-right corner in canvas units";
    }
    _world.Destroy(&canvas);
    _world.FlushDestroyed();
  }
}

TEST_F(RectTransformTest, ScaleModesAndScreenConversions) {
  SetScreen({1200, 1600});
  GameObject& go = MakeCanvas();
  auto& canvas = *go.GetComponent<Canvas>();
  canvas.SetScaleMode(CanvasScaleMode::MatchWidth);
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1200.f / 1080.f);
  canvas.SetScaleMode(CanvasScaleMode::MatchHeight);
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1600.f / 1920.f);
  // Screen y runs down from the top, canvas y up from the bottom.
  EXPECT_TRUE(Near(canvas.ScreenToCanvas({0, 1600}), {0, 0}));
  // At a scale of 1600 / 1920 the point becomes (147.6, 1372.8) in canvas units and must come back
  // unchanged.
  EXPECT_TRUE(Near(canvas.CanvasToScreen(canvas.ScreenToCanvas({123, 456})), {123, 456}));
  SetScreen({0, 0});
  EXPECT_GT(canvas.ScaleFactor(), 0.f) << "a minimised window must not divide by zero";
}

TEST_F(RectTransformTest, ScreenPositionFollowsRotatedAndScaledParents) {
  GameObject& canvas = MakeCanvas();
  GameObject& parent = MakeBox(canvas, "parent", {100, -200}, {400, 400});
  parent.GetTransform().SetLocalEulerAngles({0, 0, 90});
  parent.GetTransform().SetLocalScale({2, 2, 1});
  GameObject& icon = MakeBox(parent, "icon", {0, 0}, {50, 50});
  auto& rt = RectTransform::Of(icon);

  // The parent is turned by 90 degrees and doubled in size, so the wanted screen point has to be
  // taken back through both to find the icon's local position.
  rt.SetScreenPosition({400, 300});
  EXPECT_TRUE(Near(rt.ScreenPosition(), {400, 300}, 0.01f));
  glm::vec2 local;
  ASSERT_TRUE(rt.ScreenToLocalPoint({400, 300}, local));
  EXPECT_TRUE(Near(local, {0, 0}, 0.01f));
  EXPECT_TRUE(rt.ContainsScreenPoint({400 + 20, 300}));  // 25 units * 2 * 0.5 px = 25 px half-width
  EXPECT_FALSE(rt.ContainsScreenPoint({400 + 30, 300}));
}

TEST_F(RectTransformTest, DirectTransformMovesBecomeAnchoredPosition) {
  GameObject& canvas = MakeCanvas();
  GameObject& panel = MakeBox(canvas, "panel", {0, 0}, {600, 600});
  GameObject& icon = MakeBox(panel, "icon", {0, 0}, {100, 100});
  auto& rt = RectTransform::Of(icon);
  glm::vec2 before = rt.CanvasPosition();

  // A position tween moves the Transform; the layout keeps the move.
  glm::vec3 p = icon.GetTransform().LocalPosition();
  // The icon started at anchored position (0, 0), so the offset alone is what the layout must read
  // back from the Transform.
  icon.GetTransform().SetLocalPosition(p + glm::vec3(30, 40, 0));
  UISystem::Get().UpdateLayout();
  EXPECT_TRUE(Near(rt.AnchoredPosition(), {30, 40}));
  EXPECT_TRUE(Near(rt.CanvasPosition(), before + glm::vec2(30, 40)));

  // Re-parenting that keeps the world position keeps the element where it is on screen.
  glm::vec2 screenBefore = rt.ScreenPosition();
  // The second argument keeps the world position, so the anchored position has to change to suit
  // the new parent.
  icon.GetTransform().SetParent(&canvas.GetTransform(), true);
  UISystem::Get().UpdateLayout();
  EXPECT_TRUE(Near(rt.ScreenPosition(), screenBefore, 0.01f));

  // An explicit anchored position wins over the Transform's stale value.
  rt.SetAnchoredPosition({0, 0});
  // The icon now hangs on the 1080 x 1920 canvas, whose centre is (540, 960). Had the old
  // Transform value won, it would still sit at (570, 1000).
  EXPECT_TRUE(Near(rt.CanvasPosition(), {540, 960}));
}
