// Idle life: the hint jump, sparkles, the victory dance.
#include <gtest/gtest.h>

#include "engine/anim/ClipPlayer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/content/EffectData.hpp"
#include "game/content/JuiceSettings.hpp"
#include "game/field/FieldJuice.hpp"
#include "tests/game/field/FieldFixture.hpp"

using namespace mf;
using mf::testing::FieldTest;

namespace {
// Counts every coin in every stack that is playing the clip, covered ones included, so a count
// equal to the number of stacks leaves no room for extra players.
int Playing(const PlayingField& field, const std::string& clip) {
  int n = 0;
  for (auto& [c, stack] : field.CoordsToCoins())
    for (auto& coin : stack) n += coin->GetParts().Animation->IsPlaying(clip);
  return n;
}
}  // namespace

TEST_F(FieldTest, IdleJumpWaitsForInactivityAndNeverDuringAMoveOrAFrozenField) {
  const float inactivity = FieldJuice().CommonCoinsMovement().InactivityDurationBeforeCoinJump();
  Make("2 | 2 | 4");
  Frame();
  EXPECT_EQ(Playing(*field, "CoinIdleJump"), 1) << "the appearance of a picture leaves the timer at 0";
  // The wait begins when the jump ends, so the next one is due a clip's length plus the inactivity
  // time from now.
  const double next = field->NextInactivityJumpTime();
  EXPECT_NEAR(next - Time::GameTime(), FieldPieces::CoinClipLength("CoinIdleJump") + inactivity, 1e-6);

  // Stops 0.2 s short of the next jump and taps, so that the jump would fall due while the move
  // runs.
  Run(next - Time::GameTime() - 0.2);
  Tap(0, 0);
  // The frame limit, about 33 s of game time, ends the loop if a move hangs.
  for (int frame = 0; field->MoveActive() && frame < 2000; ++frame) {
    Frame();
    ASSERT_EQ(Playing(*field, "CoinIdleJump"), 0) << "no hint while a move runs";
  }
  // The tolerance of 0.02 s is a little more than one frame, since the move's end is only noticed
  // at a frame.
  EXPECT_NEAR(field->NextInactivityJumpTime() - Time::GameTime(), inactivity, 0.02)
      << "the move's end restarts the wait";

  field->FreezeField(true);
  // A second longer than the wait, so a jump would have been due.
  Run(inactivity + 1.0);
  EXPECT_EQ(Playing(*field, "CoinIdleJump"), 0) << "a frozen field (booster selected) shows no hint";

  Make("W | C");
  Run(inactivity + 0.5);
  EXPECT_GT(field->NextInactivityJumpTime(), Time::GameTime()) << "nothing ordinary to jump: it looks again later";
}

TEST_F(FieldTest, SparklesStartOneAfterAnotherOnTheTopCoin) {
  const auto& vfxs = FieldJuice().Vfxs();
  Make("4,2");
  Frame();  // the spark time of a fresh picture is 0: this frame sparkles
  EXPECT_NEAR(field->NextSparkTime() - Time::GameTime(), vfxs.IntervalBetweenCoinSparks(), 1e-6);
  // The sparkles are found as children of the slot that bear the effect's name; each holds its
  // place in the sequence as a start delay.
  std::vector<float> delays;
  for (Transform* child : field->SlotAt({0, 0})->GetTransform().Children())
    if (child->Owner().Name() == vfxs.IdleSparkVfx()->Id())
      if (auto* system = child->Owner().GetComponent<ParticleSystem>()) delays.push_back(system->StartDelay);
  ASSERT_EQ(delays.size(), field->TopCoin({0, 0})->GetParts().VfxSparkSpawnLocations.size());
  // Sorted first, because neighbouring delays are compared and the order of the children is not
  // part of the check.
  std::sort(delays.begin(), delays.end());
  for (size_t i = 1; i < delays.size(); ++i)
    EXPECT_NEAR(delays[i] - delays[i - 1], vfxs.IntervalBetweenSingleSparks(), 1e-5f);
  EXPECT_GE(delays[0], vfxs.InitStartDelayRange().From());
  EXPECT_LE(delays[0], vfxs.InitStartDelayRange().To());

  Make("_");
  const double before = field->NextSparkTime();
  Frame();
  EXPECT_EQ(field->NextSparkTime(), before) << "an empty stack sparkles nothing and the next frame tries again";
}

TEST_F(FieldTest, VictoryDanceStartsOnceTheMoveHasEndedAndOnlyOnce) {
  Make("2 | 2 | 4");
  Tap(0, 0);
  Run(0.2);
  // Victory is reported in the middle of the move, so the dance has to be held back until the move
  // is over.
  field->ReactToVictory();
  Run(0.2);
  EXPECT_EQ(Playing(*field, "CoinVictory"), 0) << "the turn in progress ends first";
  Run(10.0);
  int stacks = 0;
  for (auto& [c, stack] : field->CoordsToCoins()) stacks += !stack.empty();
  EXPECT_EQ(Playing(*field, "CoinVictory"), stacks) << "every top coin dances";
  EXPECT_TRUE(field->MoveActive()) << "the dance keeps the field closed";
  // The tap must be ignored: the count stays at 1, the move from the first tap.
  Tap(2, 0);
  EXPECT_EQ(field->MovesPerformed(), 1);
}
