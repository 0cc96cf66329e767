/*
 * Feeds injected and SDL pointer events into Input and checks what the next frame reports. Events
 * take effect at Input::NewFrame, which updates the touch list, the primary pointer's flags and
 * its position, so a test feeds, calls NewFrame and then reads. A consumed press disappears from
 * the pointer getters but stays visible in the raw ones and in the touch list. Input is shared
 * state, hence the Reset around each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.hpp"

using namespace mf;

namespace {

class InputTest : public ::testing::Test {
protected:
  void SetUp() override {
    Input::Reset();
    // Drawable and window have the same size here, so positions pass through unscaled.
    Input::SetScreen(540, 960, 540, 960);
  }
  void TearDown() override { Input::Reset(); }

  // What the world and the UI see of the primary pointer in one frame.
  static std::string Pointer() {
    // Down, held, up: "DH-" is the frame of the press, "-H-" a hold, "--U" the release.
    std::string s;
    s += Input::GetPointerDown() ? "D" : "-";
    s += Input::GetPointer() ? "H" : "-";
    s += Input::GetPointerUp() ? "U" : "-";
    return s;
  }
  static std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> out;
    for (int i = 0; i < Input::TouchCount(); ++i) out.push_back(Input::GetTouch(i).Phase);
    return out;
  }
};

// x and y are window units. SDL sets which to SDL_TOUCH_MOUSEID on mouse events it makes from
// touches.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

}  // namespace

TEST_F(InputTest, PressIsSeenForOneFrameBeforeItsRelease) {
  // A tap inside one frame (the injected press, or a fast click) is split over two frames.
  Input::InjectPress(100, 200);
  EXPECT_EQ(Pointer(), "---") << "nothing happens before the frame's input step";
  Input::NewFrame();
  EXPECT_EQ(Pointer(), "DH-");
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(100, 200));
  EXPECT_EQ(Phases(), (std::vector{TouchPhase::Began}));
  Input::NewFrame();
  EXPECT_EQ(Pointer(), "--U");
  EXPECT_EQ(Phases(), (std::vector{TouchPhase::Ended}));
  // An ended touch is listed for one frame, then dropped.
  Input::NewFrame();
  EXPECT_EQ(Pointer(), "---");
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, TouchPhasesOverADrag) {
  struct Step {
    const char* What;
    void (*Feed)();
    TouchPhase Phase;
    glm::vec2 Delta;
    const char* Pointer;
  };
  // Each row goes on from the one before. A delta covers the whole frame: 10 to 15 to 20 in x and
  // 10 to 14 in y give {10, 4}, and the release at 25 adds {5, 0}.
  const Step steps[] = {
      {"down", [] { Input::InjectDown(10, 10); }, TouchPhase::Began, {0, 0}, "DH-"},
      {"held still", [] {}, TouchPhase::Stationary, {0, 0}, "-H-"},
      {"moved twice", [] { Input::InjectMove(15, 10), Input::InjectMove(20, 14); }, TouchPhase::Moved, {10, 4}, "-H-"},
      {"still again", [] {}, TouchPhase::Stationary, {0, 0}, "-H-"},
      {"released", [] { Input::InjectUp(25, 14); }, TouchPhase::Ended, {5, 0}, "--U"},
  };
  for (const Step& s : steps) {
    s.Feed();
    Input::NewFrame();
    ASSERT_EQ(Input::TouchCount(), 1) << s.What;
    EXPECT_EQ(Input::GetTouch(0).Phase, s.Phase) << s.What;
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, s.Delta) << s.What;
    EXPECT_EQ(Pointer(), s.Pointer) << s.What;
  }
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(25, 14));
}

TEST_F(InputTest, CancelledTouchIsNoRelease) {
  Input::InjectDown(10, 10);
  Input::NewFrame();
  Input::InjectCancel();
  Input::NewFrame();
  EXPECT_EQ(Phases(), (std::vector{TouchPhase::Cancelled}));
  EXPECT_EQ(Pointer(), "---") << "the world must not act on a cancelled press";
}

TEST_F(InputTest, ConsumedPressIsHiddenFromTheWorldUntilItEnds) {
  Input::InjectDown(50, 60);
  Input::NewFrame();
  Input::ConsumePointer();  // the UI's PreUpdate hook hit a blocking element
  EXPECT_EQ(Pointer(), "---");
  EXPECT_TRUE(Input::RawPointerDown());
  EXPECT_TRUE(Input::PointerConsumed());
  EXPECT_EQ(Input::TouchCount(), 1) << "the touch list stays raw";

  // Consumption lasts over the frames until the press has been released, and hides that release
  // too.
  Input::NewFrame();
  EXPECT_EQ(Pointer(), "---") << "still the same press";
  EXPECT_TRUE(Input::RawPointer());
  Input::InjectUp(50, 60);
  Input::NewFrame();
  EXPECT_EQ(Pointer(), "---");
  EXPECT_TRUE(Input::RawPointerUp());

  Input::InjectPress(70, 80);
  Input::NewFrame();
  EXPECT_EQ(Pointer(), "DH-") << "the next press reaches the world again";
}

TEST_F(InputTest, FirstFingerIsPrimaryUntilAllAreLifted) {
  Input::InjectDown(10, 10, 1);
  Input::InjectDown(90, 90, 2);
  Input::NewFrame();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_TRUE(Input::GetTouch(0).Primary);
  EXPECT_FALSE(Input::GetTouch(1).Primary);
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(10, 10));

  Input::InjectUp(10, 10, 1);
  Input::NewFrame();
  // The primary finger's lift is the release, although finger 2 still touches; finger 2 does not
  // take its place.
  EXPECT_EQ(Pointer(), "--U");
  Input::InjectDown(30, 30, 3);  // while finger 2 is still down: not a new primary press
  Input::NewFrame();
  EXPECT_EQ(Pointer(), "---");
  EXPECT_EQ(Input::TouchCount(), 2);
  Input::InjectUp(90, 90, 2);
  Input::InjectUp(30, 30, 3);
  // The first step reports both touches as ended, the second drops them, so finger 4 starts from
  // an empty list.
  Input::NewFrame();
  Input::NewFrame();
  Input::InjectDown(40, 40, 4);
  Input::NewFrame();
  EXPECT_EQ(Pointer(), "DH-");
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(40, 40));
}

TEST_F(InputTest, SdlMouseAndFingerEvents) {
  // A 270x480 window whose drawable is 540x960 (high-DPI): mouse units are scaled to pixels.
  Input::SetScreen(540, 960, 270, 480);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  // The scale is 540 / 270 = 2, so (20, 30) becomes (40, 60).
  motion.motion.x = 20;
  motion.motion.y = 30;
  Input::HandleEvent(motion);
  Input::NewFrame();
  EXPECT_EQ(Pointer(), "---");
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(40, 60)) << "a hovering mouse moves the pointer";

  Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID));  // made from a finger
  Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, 0, SDL_BUTTON_RIGHT));
  Input::NewFrame();
  EXPECT_EQ(Pointer(), "---") << "synthetic and right-button presses are ignored";

  Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
  Input::NewFrame();
  EXPECT_EQ(Pointer(), "DH-");
  EXPECT_EQ(Input::GetTouch(0).FingerId, Input::MouseId);
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(200, 100));
  Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 100, 50));
  // One step for the release, one to drop the ended touch before the finger comes down.
  Input::NewFrame();
  Input::NewFrame();

  Input::HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  // Down and up arrive in one frame and are spread over two, like an injected press. The position
  // is 0.5 * 540 and 0.25 * 960, without the mouse's factor of 2.
  Input::HandleEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.25f));
  Input::NewFrame();
  EXPECT_EQ(Pointer(), "DH-");
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(270, 240)) << "finger coordinates are fractions of the screen";
  Input::NewFrame();
  EXPECT_EQ(Pointer(), "--U");
}

TEST_F(InputTest, FocusLossCancelsHeldTouches) {
  Input::InjectDown(10, 10);
  Input::NewFrame();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Input::HandleEvent(e);
  Input::NewFrame();
  EXPECT_EQ(Phases(), (std::vector{TouchPhase::Cancelled}));
  EXPECT_FALSE(Input::RawPointer());
}

TEST_F(InputTest, ReferenceCanvasConversion) {
  struct Case {
    glm::ivec2 Screen;
    glm::vec2 Point, Reference;
  };
  // In these rows the factor is the larger of 1080 / width and 1920 / height. For 1080x2400 that
  // is max(1, 0.8) = 1, for 1000x960 max(1.08, 2) = 2, so {500, 960} becomes {1000, 1920}.
  const Case cases[] = {
      {{540, 960}, {270, 480}, {540, 960}},
      {{1080, 1920}, {1080, 1920}, {1080, 1920}},
      {{1080, 2400}, {540, 2400}, {540, 2400}},  // taller phone: width decides the scale
      {{1000, 960}, {500, 960}, {1000, 1920}},   // wider: height decides
  };
  for (const Case& c : cases) {
    Input::SetScreen(c.Screen.x, c.Screen.y, c.Screen.x, c.Screen.y);
    EXPECT_EQ(Input::ToReference(c.Point), c.Reference) << c.Screen.x << "x" << c.Screen.y;
  }
}
