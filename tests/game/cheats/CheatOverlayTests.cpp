// The cheats' own overlay: the frame-rate label and the touch markers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/cheats/CheatHandCursor.hpp"
#include "game/cheats/CheatHandCursorV2.hpp"
#include "game/cheats/UIFps.hpp"
#include "tests/support/Frames.hpp"

using namespace mf;

TEST(UIFpsTest, TheRateIsTheWholeInverseOfTheFrameAndANullFrameHasNone) {
  UIFps fps;
  struct Case {
    float Seconds;
    const char* Text;
  };
  // The rate is cut, not rounded: 1 / 0.3 is 3.33 and shows 3, and 1 / 2 is 0.5 and shows 0. A
  // zero or negative frame time gives an empty text, which also avoids dividing by zero.
  for (const Case& c :
       std::vector<Case>{{1.f / 60.f, "Fps: 60"}, {0.3f, "Fps: 3"}, {2.f, "Fps: 0"}, {0.f, ""}, {-1.f, ""}})
    EXPECT_EQ(fps.TextFor(c.Seconds), c.Text) << c.Seconds;
  // Both placeholders take the same number: 1 / 0.5 gives 2 in each place.
  fps.SetFormat("{0} / {0}");
  EXPECT_EQ(fps.TextFor(0.5f), "2 / 2");
}

TEST(UIFpsTest, TheLabelChangesOnEveryFifthFrameOnly) {
  test::Frames frames;
  GameObject& go = frames.world.Create("Fps");
  Label& label = go.AddComponent<Label>();
  go.AddComponent<UIFps>().SetText(&label);
  std::vector<std::string> seen;
  for (int i = 0; i < 10; ++i) {
    // Putting the dash back before each frame makes a write visible even if it repeats the earlier
    // text.
    label.SetText("-");
    // The frame length changes halfway, so the tenth frame tells which frames count. An average
    // over all ten would be 10 / 0.35 and show 28, not the expected 20.
    frames.Frame(i < 5 ? 1.f / 50.f : 1.f / 20.f);
    seen.push_back(label.Text());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"-", "-", "-", "-", "Fps: 50", "-", "-", "-", "-", "Fps: 20"}));
}

namespace {

class HandCursorTest : public ::testing::Test {
protected:
  HandCursorTest() {
    // Input is shared by the whole process, so it is cleared before and after each test; a touch
    // left held would otherwise reach the next one.
    Input::Reset();
    GameObject& layer = frames.world.Create("Layer");
    layer.AddComponent<Canvas>();
    canvasRoot = &layer;
  }
  ~HandCursorTest() override { Input::Reset(); }

  // Builds a holder with the cursor below it and returns the cursor's rectangle. The tests put the
  // hand component on the holder, so it stays active when the cursor object is switched off.
  RectTransform& Marker(const std::string& name) {
    GameObject& holder = frames.world.Create(name, &canvasRoot->GetTransform());
    GameObject& cursor = frames.world.Create("Cursor", &holder.GetTransform());
    cursor.AddComponent<CanvasGroup>();
    return RectTransform::Of(cursor);
  }

  test::Frames frames;
  GameObject* canvasRoot = nullptr;
};

}  // namespace

TEST_F(HandCursorTest, TheHandFlipsWithItsSwitchAndRestsInTheCornerUntouched) {
  RectTransform& marker = Marker("Hand");
  // Starts hidden, so that the first switch has to turn the marker on.
  marker.Owner().SetActive(false);
  CheatHandCursor& hand = marker.Owner().Parent()->AddComponent<CheatHandCursor>();
  hand.SetCursor(&marker);
  hand.SetPressedScale(0.5f);
  frames.Frame();
  hand.SwitchVisibility();
  EXPECT_TRUE(hand.Visible());
  EXPECT_TRUE(marker.Owner().ActiveSelf());
  // Moved away on purpose: the next frame has to bring the marker back to the corner.
  marker.SetAnchoredPosition({300.f, 300.f});
  frames.Frame();
  EXPECT_EQ(marker.AnchoredPosition(), glm::vec2(0.f)) << "no touch: the lower-left corner";

  Input::InjectDown(270.f, 480.f);  // the middle of the virtual 540 x 960 screen
  // The marker's canvas units are twice the virtual screen's: 270 becomes 540 and 480 becomes 960.
  // Half a second lets the position and scale settle within the tolerances.
  frames.Run(0.5f);
  EXPECT_TRUE(hand.Pressed());
  EXPECT_NEAR(marker.AnchoredPosition().x, 540.f, 1.f);
  EXPECT_NEAR(marker.AnchoredPosition().y, 960.f, 1.f);
  EXPECT_NEAR(marker.Owner().GetTransform().LocalScale().x, 0.5f, 1e-3f) << "held: shrunk";
  Input::InjectUp(270.f, 480.f);
  frames.Run(0.5f);
  EXPECT_FALSE(hand.Pressed());
  EXPECT_NEAR(marker.Owner().GetTransform().LocalScale().x, 1.f, 1e-3f);

  hand.SwitchVisibility();
  EXPECT_FALSE(hand.Visible());
  EXPECT_FALSE(marker.Owner().ActiveSelf());
}

// Unlike the first hand, this one is checked by the alpha of the marker's group, so the marker
// object itself need not be switched off.
TEST_F(HandCursorTest, TheSecondHandShowsOnlyWhileATouchIsHeld) {
  RectTransform& marker = Marker("HandV2");
  CheatHandCursorV2& hand = marker.Owner().Parent()->AddComponent<CheatHandCursorV2>();
  hand.SetCursor(&marker);
  const CanvasGroup& group = *marker.Owner().GetComponent<CanvasGroup>();
  frames.Frame();
  EXPECT_EQ(group.Alpha(), 0.f) << "switched off: transparent";
  hand.SwitchVisibility();
  frames.Frame();
  EXPECT_EQ(group.Alpha(), 0.f) << "switched on, nothing shows before a press";

  Input::InjectDown(100.f, 100.f);
  frames.Run(0.5f);
  EXPECT_NEAR(group.Alpha(), 1.f, 1e-3f);
  Input::InjectUp(100.f, 100.f);
  frames.Run(0.5f);
  EXPECT_NEAR(group.Alpha(), 0.f, 1e-3f);

  Input::InjectDown(100.f, 100.f);
  frames.Run(0.5f);
  // The touch is still held and no frame runs before the check, so the alpha has to drop to zero
  // inside the call, without a fade.
  hand.SwitchVisibility();
  EXPECT_EQ(group.Alpha(), 0.f) << "switching off hides it at once";
  EXPECT_FALSE(hand.Visible());
}
