// Obstacle damage around an evolution: order, healths, shards, end times, goal trails.
#include <gtest/gtest.h>

#include "engine/time/Clock.hpp"
#include "game/content/JuiceSettings.hpp"
#include "game/field/BarrelObstacle.hpp"
#include "game/audio/SoundRecorder.hpp"
#include "game/field/FieldFeedback.hpp"
#include "game/field/FieldJuice.hpp"
#include "tests/game/field/FieldFixture.hpp"

using namespace mf;
using mf::testing::FieldKinds;
using mf::testing::FieldTest;

namespace {
// Expected seconds of a lock's count-down, read from the same curve the shipped settings hold.
// Callers pass the damage a lock can really take: a lock of 5 hit for 10 expects the curve at 5,
// not at 10.
float LockCountDown(int damage) {
  return FieldJuice().Lock().LockHealthUpdateDurationCurve().Evaluate(static_cast<float>(damage));
}
// Writes the same amount into all three destruction fields, so a caller names just the type and
// one number.
LevelGoal Goal(GoalType type, int amount) {
  LevelGoal goal;
  goal.Type = type;
  goal.IceDestructionAmount = goal.LockDestructionAmount = goal.BarrelDestructionAmount = amount;
  return goal;
}
}  // namespace

// Around (1, 1), an odd row: (0,1) (1,0) (1,2) (2,1) (2,0) (2,2). (0,2) is no neighbour.
TEST_F(FieldTest, EvolutionDamagesLocksIceBreakablesThenBarrelsWhichThrowShards) {
  // The first line is the top row, y = 2. The six neighbours of (1, 1) are therefore L5, L3+I1,
  // I2, B, the stack 4,W and W2, one target for each routine below.
  Make(R"(
    L3    I2      W2
       L5    4       B
    4     L3+I1   4,W
  )");
  const double now = Time::GameTime();
  // No frame runs between the four damage calls, so each end time can be compared with the same
  // now.
  EXPECT_NEAR(field->DamageLocks({1, 1}, 10),
              now + LockCountDown(5) + FieldJuice().Lock().LockBounceBeforeDeathDuration(), 1e-6)
      << "a lock of 5 opens under 10 damage; no lock goal, so the lock's own presentation";
  EXPECT_DOUBLE_EQ(field->DamageSurroundingIce({1, 1}), now) << "two stages: the first hit only cracks";
  // Two stacks are hit: 4,W at (2, 0) loses its top W, and W2 at (2, 2) drops to health 1. The one
  // coin destroyed is enough for an end a full trail later, though no goal is set.
  const auto [breakableEnd, bounce] = field->DamageSurroundingBreakableCoins({1, 1});
  EXPECT_NEAR(breakableEnd, now + FieldJuice().CoinEvolution().TrailMovementDuration(), 1e-6);
  EXPECT_FLOAT_EQ(bounce, FieldJuice().UniqueCoins().BounceBeforeDeathDuration());
  // Barrels come last because shards land on top of the stacks around them. Thrown earlier, they
  // would cover the wooden coins that the previous call is expected to hit.
  const double barrelEnd = field->DamageSurroundingBarrels({1, 1});
  // The shards start once the barrel has finished breaking, so the two lengths add up. The top
  // coin of (1, 1) is by now the shard thrown there, and its spawn animation closes the sequence.
  EXPECT_NEAR(
      barrelEnd - now,
      field->SlotAt({2, 1})->GetParts().Barrel->DestroyLength() + field->TopCoin({1, 1})->SpawnAnimationLength(), 1e-6);

  // The opened lock and the burst barrel leave empty stacks; the wooden coin of health 1 is
  // gone, the one of health 2 only hurt (and now carries a shard). The slot that is locked
  // and iced is hit by neither routine, and (0,2) is not a neighbour.
  EXPECT_EQ(Picture(), Normalized(R"(
    L3    I1      W2,S
       _     4,S     _
    4     L3+I1   4,S
  )"));
  // The shard hides the hurt coin, so that one is read from the front of the stack, which is its
  // bottom: health 2 less one hit.
  EXPECT_EQ(field->TopCoin({2, 2})->Data(), SettingsFacade::Instance()->UniqueCoinsCollection().BarrelShardCoin());
  EXPECT_EQ(field->StackAt({2, 2})->front()->CurrentHealth(), 1);
  // The barrel count must remain as an entry of 0, since at() throws on a missing key. Locks go
  // from three to two, and the I2 cell still counts as ice with one stage left.
  const auto& counts = field->ObstaclesToAmountOnField();
  EXPECT_EQ(counts.at(ObstacleType::Lock), 2);
  EXPECT_EQ(counts.at(ObstacleType::Barrel), 0);
  EXPECT_EQ(counts.at(ObstacleType::Ice), 1) << "the iced and locked slot counts as a lock";
  EXPECT_EQ(counts.at(ObstacleType::Wood), 2 - 1 + 3) << "one wooden coin destroyed, three shards thrown";
  Run(2.0);  // the presentations run out without touching the data
  EXPECT_EQ(field->StackAt({2, 0})->size(), 2u);
}

TEST_F(FieldTest, IceThatSurvivesAHitSoundsItsDamage) {
  SoundRecorder sounds;
  const SoundProfile* damage = FieldJuice().InteractionSounds().DamageIceSound();
  // In a single row, (1, 0) has just its left and right neighbour, so one call hits both covers.
  Make("I2 4 I1");
  field->DamageSurroundingIce({1, 0});
  EXPECT_EQ(sounds.Count(damage), 1u) << "the two-stage cover survives and sounds; the one-stage cover breaks";
  EXPECT_EQ(Picture(), Normalized("I1 4 _"));
  field->DamageSurroundingIce({1, 0});
  EXPECT_EQ(sounds.Count(damage), 1u) << "the second hit breaks it without the damage sound";
  EXPECT_EQ(Picture(), Normalized("_ 4 _"));
}

TEST_F(FieldTest, LockDamageIsClampedAndEveryNeighbourLosesTheFullAmount) {
  // Left is the health expected after the hit, Presentation the seconds from the hit to the
  // returned end.
  struct Case {
    int Health;
    int Damage;
    int Left;
    float Presentation;
  };
  // 3 hit by 10 is clamped to 3, opens, and adds the bounce to the curve at 3. 5 hit by 2 keeps 3,
  // so only the curve at 2 counts.
  for (const Case& c : {Case{3, 10, 0, LockCountDown(3) + FieldJuice().Lock().LockBounceBeforeDeathDuration()},
                        Case{5, 2, 3, LockCountDown(2)}}) {
    std::string lock = "L";
    lock += std::to_string(c.Health);
    // Equal locks on both sides: were the damage shared out between them, 2 would not take each
    // from 5 to 3.
    Make(lock + " 4 " + lock);
    const double now = Time::GameTime();
    EXPECT_NEAR(field->DamageLocks({1, 0}, c.Damage), now + c.Presentation, 1e-6) << lock << " hit by " << c.Damage;
    for (int x : {0, 2}) {
      EXPECT_EQ(field->SlotAt({x, 0})->LockHealth(), c.Left);
      EXPECT_EQ(field->SlotAt({x, 0})->Locked(), c.Left > 0);
      EXPECT_EQ(field->StackAt({x, 0}) != nullptr, c.Left == 0) << "an opened lock leaves an empty stack";
    }
  }
}

TEST_F(FieldTest, DestroyedObstaclesCountForOpenGoalsWhenTheirTrailsArrive) {
  Make("L2 4 I1 / # B 4");
  // The ice goal asks for 2 while the field holds one iced cell, so it ends at progress 1, whereas
  // the lock goal is met by its single lock.
  Goals({Goal(GoalType::LockDestruction, 1), Goal(GoalType::IceDestruction, 2), Goal(GoalType::BarrelDestruction, 1)});
  int locks = 0, ices = 0, barrels = 0;
  Subscription a = field->LockDestroyedGoalEvent.Subscribe([&] { ++locks; });
  Subscription b = field->IceDestroyedGoalEvent.Subscribe([&] { ++ices; });
  Subscription c = field->BarrelDestroyedGoalEvent.Subscribe([&] { ++barrels; });
  const double now = Time::GameTime();
  const double trail = FieldJuice().CoinEvolution().TrailMovementDuration();
  EXPECT_NEAR(field->DamageLocks({1, 1}, 8), now + trail, 1e-6) << "the trail's time replaces the lock's";
  EXPECT_NEAR(field->DamageSurroundingIce({1, 1}), now + trail, 1e-6);
  field->DamageSurroundingBarrels({1, 1});
  EXPECT_EQ(field->GoalTrailsInFlight(), 3);
  EXPECT_EQ(locks + ices + barrels, 0) << "nothing counts before the trails arrive";
  // All three hits fall in the same frame, so one wait covers their trails. The extra 0.05 s is
  // three frames of slack.
  Run(trail + 0.05);
  EXPECT_EQ(field->GoalTrailsInFlight(), 0);
  EXPECT_EQ((std::vector<int>{locks, ices, barrels}), (std::vector<int>{1, 1, 1}));
  EXPECT_FALSE(level->IsGoalOpen(level->Goals()[0]));
  EXPECT_EQ(level->GoalProgress(level->Goals()[1]), 1);

  // A new field and a new level, this time with a goal that a lock does not serve.
  Make("L1 4");
  Goals({Goal(GoalType::IceDestruction, 1)});
  const double later = Time::GameTime();
  EXPECT_NEAR(field->DamageLocks({1, 0}, 1),
              later + LockCountDown(1) + FieldJuice().Lock().LockBounceBeforeDeathDuration(), 1e-6)
      << "no lock goal: no trail, the lock's presentation decides";
  EXPECT_EQ(field->GoalTrailsInFlight(), 0);
}

TEST_F(FieldTest, BreakableCoinsAreHitOnlyOnTop) {
  // Around (1, 1), W2 is hurt, the W on 4,W and the lone W at (2, 0) go, and the crystal at (1, 0)
  // stays.
  Make("W2 4 4,W / 4,W,4 C W");
  const double now = Time::GameTime();
  auto [end, wait] = field->DamageSurroundingBreakableCoins({1, 1});  // odd row: (0,1) (1,0) (2,1) (2,0) (2,2)
  EXPECT_EQ(Picture(), Normalized("W2 4 4 / 4,W,4 C _")) << "W of health 1 destroyed at once, W2 hurt";
  EXPECT_NEAR(end, now + FieldJuice().CoinEvolution().TrailMovementDuration(), 1e-6);
  EXPECT_GT(wait, 0.f);
  // A picture writes the coin's kind and not its remaining health, so W2 looks unchanged above and
  // the hit shows only here.
  EXPECT_EQ(field->StackAt({0, 1})->front()->CurrentHealth(), 1);

  // Around (1, 0) lies 4,W,4, whose wooden coin is covered by a 4 and must survive, and W2, which
  // has one health left.
  auto [end2, wait2] = field->DamageSurroundingBreakableCoins({1, 0});  // even row: (0,0) (1,1) (2,0) (0,1)
  EXPECT_EQ(Picture(), Normalized("_ 4 4 / 4,W,4 C _")) << "the second hit destroys W2; the crystal is never hit";
  (void)end2;
  (void)wait2;
  const double later = Time::GameTime();
  EXPECT_EQ(field->DamageSurroundingBreakableCoins({2, 1}), std::make_pair(later, 0.f))
      << "nothing destroyed: (now, 0)";
}

TEST_F(FieldTest, BarrelShardsGoOncePerStackAndNeverOnAShard) {
  // Around (1,1): two barrels side by side at (2,1) and (2,2); each receives a shard from
  // the other once both have burst.
  Make(R"(
    4,S   4     B
       4     4     B
    #     4     4
  )");
  // The barrel at (2, 1) reaches (1, 1), (2, 0) and (2, 2); the one at (2, 2) reaches (1, 2), (1,
  // 1) and (2, 1). Without the shared (1, 1) that makes five shards.
  const double now = Time::GameTime();
  const double end = field->DamageSurroundingBarrels({1, 1});
  EXPECT_EQ(Picture(), Normalized(R"(
    4,S   4,S   S
       4     4,S   S
    #     4     4,S
  )")) << "(1,1) gets one shard although both barrels touch it; (0,1) is no neighbour of them";
  EXPECT_GT(end, now);

  // The barrel's neighbours are a void and a stack already topped by a shard, so the burst leaves
  // an empty stack and nothing is thrown.
  Make("# B 4,S");
  const double later = Time::GameTime();
  EXPECT_DOUBLE_EQ(field->DamageSurroundingBarrels({2, 0}), later) << "no stack can take a shard: the end is now";
  EXPECT_EQ(Picture(), Normalized("# _ 4,S"));
}
