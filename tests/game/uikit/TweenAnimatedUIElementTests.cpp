/*
 * Checks the show and hide cycle of an animated element and the three animations it can play. Show
 * activates the object and plays the in animations; Hide plays the out animations and deactivates
 * the object once the delay is over, unless another Show comes first. Timings are chosen to fall
 * clearly before, inside or after the 0.3 s fades, so a frame more or less does not change a
 * result. The last three tests play a fade, a scale and a translation without an element around
 * them.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/uikit/FadeAnimation.hpp"
#include "game/uikit/ScaleAnimation.hpp"
#include "game/uikit/TranslateAnimation.hpp"
#include "game/uikit/TweenAnimatedUIElement.hpp"
#include "tests/support/Frames.hpp"

using namespace mf;

namespace {
// Counts the hook calls, which shows whether a Show or Hide was acted on or passed over.
struct CountingElement : TweenAnimatedUIElement {
  int Shows = 0, Hides = 0;
  void OnShow() override { ++Shows; }
  void OnHide() override { ++Hides; }
};
}  // namespace

// An element that fades in (0.3 s) and out (0.3 s) with the default hide delay of 0.3 s.
class AnimatedElementTest : public ::testing::Test {
protected:
  void SetUp() override {
    GameObject& go = world.Create("element");
    // The object stays inactive after set-up, so the first Show has to activate it.
    go.SetActive(false);
    group = &go.AddComponent<CanvasGroup>();
    group->SetAlpha(0.f);
    fadeIn = &go.AddComponent<FadeAnimation>();
    fadeIn->SetEase(Ease::Linear);
    fadeOut = &go.AddComponent<FadeAnimation>();
    fadeOut->SetTargetAlpha(0.f);
    fadeOut->SetEase(Ease::Linear);
    element = &go.AddComponent<CountingElement>();
    // Each list carries an empty slot, before or after the real animation, which playing must step
    // over.
    element->SetInAnimations({fadeIn, nullptr});
    element->SetOutAnimations({nullptr, fadeOut});
  }
  bool Active() const { return element->Owner().ActiveSelf(); }

  test::Frames frames;
  World& world = frames.world;
  CanvasGroup* group = nullptr;
  FadeAnimation* fadeIn = nullptr;
  FadeAnimation* fadeOut = nullptr;
  CountingElement* element = nullptr;
};

TEST_F(AnimatedElementTest, ShowPlaysInAnimationsOnceWhileShown) {
  element->Show();
  EXPECT_TRUE(Active());
  EXPECT_TRUE(element->IsShown());
  // Half of a linear 0.3 s fade gives an opacity near 0.5; the wide limits allow for whole frames.
  frames.Run(0.15f);
  float midway = group->Alpha();
  EXPECT_GT(midway, 0.2f);
  EXPECT_LT(midway, 0.8f);

  element->Show();  // still fading in: no replay, no hook
  EXPECT_EQ(element->Shows, 1);
  frames.Frame();
  EXPECT_GT(group->Alpha(), midway);
  frames.Run(0.3f);
  EXPECT_FLOAT_EQ(group->Alpha(), 1.f);
}

TEST_F(AnimatedElementTest, HideDeactivatesOnlyAfterTheDelay) {
  element->Show();
  frames.Run(0.5f);
  element->Hide();
  EXPECT_FALSE(element->IsShown());
  EXPECT_EQ(element->Hides, 1);
  // At 0.2 s the delay of 0.3 s is still running; the next 0.2 s take it to 0.4 s, when the object
  // must be inactive.
  frames.Run(0.2f);
  EXPECT_TRUE(Active()) << "the out animation is still visible";
  EXPECT_LT(group->Alpha(), 1.f);
  frames.Run(0.2f);
  EXPECT_FALSE(Active());

  // Hiding a hidden element plays the out animations again and calls the hook, but
  // schedules nothing and leaves the active flag alone.
  element->Hide();
  EXPECT_EQ(element->Hides, 2);
  EXPECT_FALSE(element->IsHiding());
  EXPECT_FALSE(Active());
}

TEST_F(AnimatedElementTest, ShowDuringHidingCancelsTheDeactivationAndContinuesFromThere) {
  element->Show();
  frames.Run(0.5f);
  element->Hide();
  frames.Run(0.15f);
  float left = group->Alpha();
  ASSERT_LT(left, 0.9f);
  element->Show();
  EXPECT_EQ(element->Shows, 2);
  frames.Frame();
  EXPECT_GT(group->Alpha(), left) << "fades in from where the fade out left it";
  // One frame adds a small step, so the limit of 0.2 would catch a jump to full opacity.
  EXPECT_LT(group->Alpha(), left + 0.2f);
  frames.Run(1.f);
  EXPECT_TRUE(Active());
  EXPECT_FLOAT_EQ(group->Alpha(), 1.f);
}

TEST_F(AnimatedElementTest, RepeatedHidesKeepOnePendingDeactivationThatShowCancels) {
  element->Show();
  frames.Run(0.5f);
  element->Hide();
  frames.Run(0.1f);
  // The two hides are 0.1 s apart and Show follows 0.1 s after the second. A deactivation left
  // over from either would fall due within the next second and switch the element off.
  element->Hide();  // a state change hides every unlisted element again
  frames.Run(0.1f);
  element->Show();
  frames.Run(1.f);
  EXPECT_TRUE(Active());
  EXPECT_TRUE(element->IsShown());
}

TEST_F(AnimatedElementTest, ZeroHideDelayDeactivatesAtOnceWhileOutAnimationsRun) {
  element->SetHideDelay(0.f);
  element->Show();
  frames.Run(0.5f);
  element->Hide();
  EXPECT_FALSE(Active());
  // The object is already inactive, yet about half of the fade has run, so its tween does not
  // depend on the active flag.
  frames.Run(0.15f);
  EXPECT_GT(group->Alpha(), 0.f);
  EXPECT_LT(group->Alpha(), 1.f) << "the out animation runs on the invisible element";
}

TEST_F(AnimatedElementTest, InstantHideLeavesRunningTweensRunning) {
  element->Show();
  frames.Run(0.1f);
  element->InstantHide();
  EXPECT_FALSE(Active());
  EXPECT_FALSE(element->IsShown());
  EXPECT_EQ(element->Hides, 1);
  // The fade in was cut off early, so a rising opacity on the inactive object shows that its tween
  // was not stopped.
  float before = group->Alpha();
  frames.Run(0.1f);
  EXPECT_GT(group->Alpha(), before);
}

TEST(FadeAnimation, InitialAlphaAppliesAtSetUpAndOnEveryPlay) {
  test::Frames frames;
  GameObject& go = frames.world.Create("fade");
  go.SetActive(false);
  auto& group = go.AddComponent<CanvasGroup>();
  auto& fade = go.AddComponent<FadeAnimation>();
  // The flag is set while the object is inactive, so it is known when activation sets the
  // animation up.
  fade.SetSetInitial(true);
  go.SetActive(true);
  EXPECT_FLOAT_EQ(group.Alpha(), 0.f) << "starts invisible at set-up";
  fade.Play();
  frames.Run(0.5f);
  EXPECT_FLOAT_EQ(group.Alpha(), 1.f);
  fade.Play();
  // No frame runs between Play and this check, so the jump happens inside the call.
  EXPECT_FLOAT_EQ(group.Alpha(), 0.f) << "jumps back before fading in again";

  fade.SetSetInitial(false);
  frames.Run(0.5f);
  group.SetAlpha(0.6f);
  fade.SetTargetAlpha(0.f);
  fade.SetEase(Ease::Linear);
  fade.Play();
  frames.Run(0.15f);
  // Starting from 0.6, half of the 0.3 s fade to zero leaves about 0.3.
  EXPECT_NEAR(group.Alpha(), 0.3f, 0.05f) << "without the jump it fades from the current opacity";
}

TEST(ScaleAnimation, PopsFromNinetyPercentWithFromAndShrinksWithout) {
  test::Frames frames;
  GameObject& go = frames.world.Create("scale");
  go.GetTransform().SetLocalScale(glm::vec3(2.f));
  auto& pop = go.AddComponent<ScaleAnimation>();
  pop.SetFrom(true);
  // The second round shows that the end value is the scale of 2 from set-up and not the 0.9 that
  // the last Play jumped to.
  for (int round = 0; round < 2; ++round) {
    pop.Play();
    EXPECT_EQ(go.GetTransform().LocalScale(), glm::vec3(0.9f));
    frames.Run(0.4f);
    EXPECT_EQ(go.GetTransform().LocalScale(), glm::vec3(2.f)) << "back to the set-up scale";
  }
  pop.SetFrom(false);
  pop.Play();
  // Without From, Play changes nothing at once; the scale moves to 0.9 as the frames run.
  EXPECT_EQ(go.GetTransform().LocalScale(), glm::vec3(2.f)) << "shrinks from the current scale";
  frames.Run(0.4f);
  EXPECT_EQ(go.GetTransform().LocalScale(), glm::vec3(0.9f));
}

TEST(TranslateAnimation, SlidesInFromTheOffsetWithFromAndOutToItWithout) {
  test::Frames frames;
  GameObject& go = frames.world.Create("slide");
  // The position is set before activation, so set-up finds 100, 50 as the resting place.
  go.SetActive(false);
  auto& rect = RectTransform::Of(go);
  rect.SetAnchoredPosition({100.f, 50.f});
  auto& slide = go.AddComponent<TranslateAnimation>();
  slide.SetOffset({0.f, -300.f, 0.f});
  slide.SetFrom(true);
  go.SetActive(true);
  for (int round = 0; round < 2; ++round) {
    slide.Play();
    // The offset is added to the resting place: 50 - 300 = -250, with x unchanged. A second round
    // that lands on the same values shows that the offsets do not add up.
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(100.f, -250.f));
    frames.Run(0.4f);
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(100.f, 50.f));
  }
  slide.SetFrom(false);
  slide.Play();
  frames.Run(0.4f);
  // Without From the same offset is the end of the slide, so the element leaves for the place it
  // came in from.
  EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(100.f, -250.f));
}
