/*
 * Drives the hammer and coin boosters frame by frame in a small test world and checks when their
 * blows land and where the hammer flies. Expected times are read from the animation clips and the
 * juice settings, so retiming a clip or a setting does not break the tests. The content database
 * is touched first in each test, then an object is created under a level and stepped with a fixed
 * frame length. Blows are counted through the HitLanded event and, for the hammer, a callback
 * passed with the strike.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "game/boosters/BoosterCoin.hpp"
#include "game/boosters/BoosterHammer.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/content/SettingsFacade.hpp"
#include "tests/support/Frames.hpp"

using namespace mf;

namespace {
// Two of these steps on either side of an impact leave room for rounding in the frame count.
constexpr float Step = 1.f / 60.f;
}

TEST(BoosterHammerTest, StrikeRunsItsActionOnceAtTheImpactFrame) {
  ContentDatabase::Instance();
  test::Frames frames;
  GameObject& level = frames.world.Create("level");
  BoosterHammer& hammer = BoosterHammer::Create(level, {0.f, 0.f, -20.f});
  EXPECT_EQ(hammer.InitPosition(), glm::vec3(0.f, 0.f, -20.f));
  const AnimationClip* clip = hammer.GetComponent<Animator>()->FindClip(BoosterHammer::HitClip);
  ASSERT_NE(clip, nullptr);
  ASSERT_EQ(clip->Events().size(), 1u);
  const float impact = clip->Events()[0].Time;
  EXPECT_FLOAT_EQ(hammer.HitDuration(), clip->Length());
  ASSERT_GT(impact, 0.f);
  ASSERT_LT(impact, clip->Length());

  int hits = 0, landed = 0;
  Subscription s = hammer.HitLanded.Subscribe([&] { ++landed; });
  hammer.PerformHit([&] { ++hits; });
  // Stops two frames short of the impact; the next run of four frames ends two frames past it, so
  // the action has to run inside that window.
  frames.Run(impact - 2 * Step);
  EXPECT_EQ(hits, 0) << "not before the blow";
  frames.Run(4 * Step);
  EXPECT_EQ(hits, 1);
  frames.Run(hammer.HitDuration());
  EXPECT_EQ(hits, 1) << "the action is cleared after it ran";
  EXPECT_TRUE(hammer.GetComponent<Animator>()->IsInState("Idle")) << "back to hovering after the strike";

  // A second strike without an action still lands.
  hammer.PerformHit(nullptr);
  // The counter has been running since the first strike, so it reaches 2, while hits stays at 1
  // because the first action was not kept for this strike.
  frames.Run(hammer.HitDuration());
  EXPECT_EQ(landed, 2);
  EXPECT_EQ(hits, 1);
}

TEST(BoosterHammerTest, FliesToTheTargetAndBack) {
  ContentDatabase::Instance();
  test::Frames frames;
  GameObject& level = frames.world.Create("level");
  BoosterHammer& hammer = BoosterHammer::Create(level, {0.f, 0.f, -20.f});
  const glm::vec3 target{1.f, 0.5f, 2.f};
  Sequence to = hammer.MoveToPosition(target, true);
  const MiscJuice& misc = SettingsFacade::Instance()->JuiceSettings().Misc();
  EXPECT_NEAR(to.Duration(), misc.HammerToMoveDuration(), 1e-4f);
  // The extra two frames make sure the move is over even when its duration is not a whole number
  // of steps.
  frames.Run(to.Duration() + 2 * Step);
  EXPECT_LT(glm::length(hammer.GetTransform().Position() - target), 1e-4f);
  Sequence back = hammer.MoveToInitPosition();
  EXPECT_NEAR(back.Duration(), misc.HammerFromMoveDuration(), 1e-4f);
  frames.Run(back.Duration() + 2 * Step);
  EXPECT_LT(glm::length(hammer.GetTransform().Position() - hammer.InitPosition()), 1e-4f);
}

TEST(BoosterCoinTest, DropStartsAtCreationAndStrikesAtItsImpactFrame) {
  ContentDatabase::Instance();
  test::Frames frames;
  GameObject& level = frames.world.Create("level");
  BoosterCoin& coin = BoosterCoin::Create(level, {2.f, 0.3f, 1.f});
  EXPECT_FLOAT_EQ(coin.AnimationDuration(), BoosterCoin::Clip()->Length());
  EXPECT_GT(coin.AnimationDuration(), BoosterCoin::ImpactTime());
  int landed = 0;
  Subscription s = coin.HitLanded.Subscribe([&] { ++landed; });
  // Nothing starts the drop: its time is counted from Create, so no frame may run between creation
  // and this line.
  frames.Run(BoosterCoin::ImpactTime() - 2 * Step);
  EXPECT_EQ(landed, 0);
  frames.Run(4 * Step);
  EXPECT_EQ(landed, 1);
  frames.Run(coin.AnimationDuration());
  EXPECT_EQ(landed, 1);
}
