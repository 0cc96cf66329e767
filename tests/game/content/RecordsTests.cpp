/*
 * Checks how JSON records turn into typed settings, coins, sounds, effects and level goals. Most
 * tests open a database on the shipped content, add a document of their own under a folder and id,
 * and ask for the record by that id. Records are compared by address, since a reference to another
 * record must lead to the database's one instance of it. The facade and the template registry are
 * shared by the whole process, so the results of their tests depend on what ran before.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/core/Templates.hpp"
#include "engine/platform/ContentError.hpp"
#include "engine/platform/Random.hpp"
#include "engine/platform/Resources.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/content/EffectData.hpp"
#include "game/content/LevelGoal.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/content/SoundProfile.hpp"

using namespace mf;
using nlohmann::json;

namespace {

// Returns the message of a ContentError, or "no error" if f completes, so that a missing error
// shows up as a plain text mismatch. Other exceptions pass through and fail the test.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

TEST(SettingsFacade, LoadsOnceAndSharesItsRecords) {
  std::string error;
  const SettingsFacade* first = SettingsFacade::LoadOrError(error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(SettingsFacade::Instance(), first);
  EXPECT_EQ(SettingsFacade::Instance(), first);
  // One load has served LoadOrError and both Instance calls.
  EXPECT_EQ(SettingsFacade::LoadCount(), 1);

  // Records reached through the facade are the database's: identity is the kind comparison.
  auto& db = ContentDatabase::Instance();
  EXPECT_EQ(first->UniqueCoinsCollection().BarrelShardCoin(), &db.Coin("Barrel Shard"));
  EXPECT_EQ(first->BoostersCollection().BoostersData().size(), 3u);
  // The boosters are looked up by type: Booster_3 is the element at index 2, and None has no
  // entry.
  EXPECT_EQ(first->BoostersCollection().Get(BoosterType::Booster_3), &first->BoostersCollection().BoostersData()[2]);
  EXPECT_EQ(first->BoostersCollection().Get(BoosterType::None), nullptr);
  EXPECT_EQ(first->GameplaySettings().CoinIncrementEachLoop(), 20);
}

TEST(Records, AbsentFieldsTakeTheirDefaults) {
  ContentDatabase db(Resources::Root());
  const json none = json::object();  // the reader keeps a pointer: it must outlive it
  JsonReader empty(none, "t.json");
  auto camera = CameraSettings::FromJson(empty, db);
  EXPECT_FLOAT_EQ(camera.FromMmInitToMmLerp(), 0.005f);
  EXPECT_FLOAT_EQ(camera.RotateTowardsLevelDuration(), 2.5f);
  EXPECT_EQ(camera.RotateTowardsLevelEase(), Ease::InOutSine);
  EXPECT_EQ(GameplaySettings::FromJson(empty, db).CoinIncrementEachLoop(), 20);

  // Only the length and strength of the bounce are given; vibrato and elasticity have to come from
  // the defaults.
  json bounce = {{"Duration", 0.3}, {"Punch", {0.2, 0.2, 0.2}}};
  auto b = BounceConfiguration::FromJson(JsonReader(bounce, "t.json"), db);
  EXPECT_EQ(b.Vibrato(), 10);
  EXPECT_FLOAT_EQ(b.Elasticity(), 1.f);

  json misc = {{"BoosterPriceBounceCurve", "Price Bounce"}, {"BoosterPriceBounceColor", {1, 0, 0, 1}}};
  auto m = MiscJuice::FromJson(JsonReader(misc, "t.json"), db);
  EXPECT_FLOAT_EQ(m.HammerYOffset(), 2.f);
  EXPECT_FLOAT_EQ(m.HammerToMoveDuration(), 1.f);
  EXPECT_FLOAT_EQ(m.HammerFromMoveDuration(), 0.5f);
  EXPECT_EQ(m.HammerMoveEase(), Ease::InOutSine);
  EXPECT_FLOAT_EQ(m.BoosterPriceBounceDuration(), 0.3f);
  // The record holds just the curve's id; a curve with keys shows that the id was looked up in the
  // database.
  EXPECT_FALSE(m.BoosterPriceBounceCurve().Empty());

  // A coin kind written by a test on top of the shipped content.
  db.AddDocument("coins/Test Breakable", {{"Type", "Breakable"},
                                          {"Template", "CoinPiece"},
                                          {"Health", 2},
                                          {"GoalSprite", "Goal Coin"},
                                          {"GoalTrailColor", {1, 1, 1, 1}},
                                          {"GoalSpriteColor", {1, 1, 1}}});
  const CoinData& wood = db.Coin("Test Breakable");
  // The document names no obstacle type, so Wood is what a Breakable coin gets by default.
  EXPECT_EQ(wood.ObstacleType(), ObstacleType::Wood);
  EXPECT_TRUE(wood.IsUnique());
  EXPECT_EQ(wood.EvolveTo(), nullptr);
  EXPECT_EQ(wood.Material(), "");
}

TEST(Records, RangesDrawWithinTheirBounds) {
  Random::Seed(7);
  std::set<int32_t> seen;
  // The upper bound is excluded: a range from 1 to 4 draws 1, 2 or 3. With 300 draws, missing one
  // of them is practically impossible.
  IntRange oneToFour(1, 4);
  for (int i = 0; i < 300; ++i) seen.insert(oneToFour.Random());
  EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3}));
  // With the upper bound excluded, equal bounds hold no value to draw, so From is returned.
  EXPECT_EQ(IntRange(5, 5).Random(), 5);
  EXPECT_EQ(IntRange(5, 2).Random(), 5);  // reversed: refused at load, From in code

  // Exact comparison is meant here: equal bounds must give back the bound without rounding.
  EXPECT_EQ(FloatRange(0.25f, 0.25f).Random(), 0.25f);
  for (int i = 0; i < 100; ++i) {
    float v = FloatRange(-1.f, 2.f).Random();
    EXPECT_GE(v, -1.f);
    EXPECT_LE(v, 2.f);
  }
}

TEST(Records, DisplayedDenominationGrowsWithLoopsOnly) {
  ContentDatabase db(Resources::Root());
  // The coin evolves into itself, so the loader has to resolve an id whose record is still being
  // loaded, without going round for ever.
  db.AddDocument("coins/Eight", {{"Type", "Mergeable"},
                                 {"Template", "CoinPiece"},
                                 {"Denomination", 8},
                                 {"NeededForEvolution", 3},
                                 {"EvolveTo", "Eight"},
                                 {"EvolveSoundProfile", "Tap"},
                                 {"TextColor", {0, 0, 0, 1}},
                                 {"DenominationColorForGoal", {1, 1, 1, 1}},
                                 {"GoalSprite", "Goal Coin"},
                                 {"GoalTrailColor", {1, 1, 1, 1}},
                                 {"GoalSpriteColor", {1, 1, 1, 1}}});
  const CoinData& eight = db.Coin("Eight");
  EXPECT_EQ(DisplayedDenomination(eight, 0, 20), 8);
  // Each loop adds the increment: 8 + 2 * 20 = 48.
  EXPECT_EQ(DisplayedDenomination(eight, 2, 20), 48);
  EXPECT_EQ(eight.Denomination(), 8);  // what merges compare
  EXPECT_EQ(eight.EvolveTo(), &eight);
  // 2^30 loops times 20 is about 21 billion, ten times what 32 bits can hold, so the sum must be
  // limited before it is narrowed.
  EXPECT_EQ(DisplayedDenomination(1000, 1 << 30, 20), INT32_MAX);  // a huge loop count saturates
}

TEST(Records, SoundProfileDrawsOneOfItsClips) {
  ContentDatabase db(Resources::Root());
  db.AddDocument("sounds/Two", {{"AudioClips", {"a", "b"}}, {"AudioMixerGroup", "Ui"}, {"Loop", true}});
  db.AddDocument("sounds/None", {{"AudioMixerGroup", "Sfx"}});
  const SoundProfile& two = db.Sound("Two");
  std::set<std::string> clips;
  // The caller supplies the generator; its fixed seed makes the draws the same on each run.
  std::mt19937 random(1);
  for (int i = 0; i < 100; ++i) {
    auto play = two.RandomPlaybackData(random);
    clips.insert(play.Clip);
    EXPECT_EQ(play.MixerGroup, "Ui");
    EXPECT_TRUE(play.Loop);
  }
  EXPECT_EQ(clips, (std::set<std::string>{"a", "b"}));
  EXPECT_FALSE(db.Sound("None").HasAudioClips());
  // Drawing from a profile without clips is allowed and gives an empty clip name.
  EXPECT_EQ(db.Sound("None").RandomPlaybackData(random).Clip, "");
}

TEST(Records, EffectChildrenInPlaceAndById) {
  ContentDatabase db(Resources::Root());
  // A child is either a whole record written in place or the id of another effect; this one has
  // both kinds.
  db.AddDocument("effects/Sparkle", {{"StartDelay", 0.5},
                                     {"Duration", 0.2},
                                     {"Lifetime", {0.3, 0.4}},
                                     {"Children", {{{"Burst", 3}, {"Lifetime", {1, 2}}}, "Evolution"}}});
  const EffectData& sparkle = db.Effect("Sparkle");
  ASSERT_EQ(sparkle.Children().size(), 2u);
  EXPECT_EQ(sparkle.Children()[0]->Burst(), 3);
  // A child written in place has no file to name it, so its id is the parent's id and its index.
  EXPECT_EQ(sparkle.Children()[0]->Id(), "Sparkle/0");
  EXPECT_EQ(sparkle.Children()[1], &db.Effect("Evolution"));
  // The longest emitter counts. The root needs only 0.5 + 0.2 + 0.4 = 1.1 s, and its delay is not
  // added to the child's 3 s.
  EXPECT_FLOAT_EQ(sparkle.TotalDuration(), 3.f);  // the in-place child: 1 s emitting + 2 s lifetime
}

TEST(Records, LevelGoalsAreCheckedForTheirType) {
  ContentDatabase db(Resources::Root());
  // The reader is told where the goal would sit in a level, so errors carry the full pointer
  // /Goals/0/... although j is the goal alone.
  auto read = [&](const json& j) { return LevelGoal::FromJson(JsonReader(j, "levels/L.json", "/Goals/0"), db); };

  LevelGoal evolution = read({{"Type", "Evolution"}, {"EvolutionTarget", "Coin 10"}, {"CoinAmount", 4}});
  EXPECT_EQ(evolution.EvolutionTarget, &db.Coin("Coin 10"));
  // Amount() reads the field that belongs to the goal's type: CoinAmount here,
  // LockDestructionAmount for the lock goal below.
  EXPECT_EQ(evolution.Amount(), 4);
  EXPECT_EQ(read({{"Type", "Evolution"}, {"CoinAmount", 1}}).EvolutionTarget, nullptr);  // any evolution
  EXPECT_EQ(read({{"Type", "LockDestruction"}, {"LockDestructionAmount", 2}}).Amount(), 2);

  // The target must suit the goal: Coin 5 merges, so it cannot be a unique target, and Wooden Coin
  // is unique, so it cannot be an evolution target.
  struct Case {
    json Goal;
    std::string Expected;
  } cases[] = {
      {{{"Type", "IceDestruction"}}, "levels/L.json: /Goals/0/IceDestructionAmount: a required field"},
      {{{"Type", "BarrelDestruction"}, {"BarrelDestructionAmount", 0}},
       "levels/L.json: /Goals/0/BarrelDestructionAmount: an amount of at least 1"},
      {{{"Type", "UniqueCoinDestruction"}, {"UniqueCoinAmount", 3}},
       "levels/L.json: /Goals/0/UniqueCoinTarget: a required field"},
      {{{"Type", "UniqueCoinDestruction"}, {"UniqueCoinTarget", "Coin 5"}, {"UniqueCoinAmount", 3}},
       "levels/L.json: /Goals/0/UniqueCoinTarget: a unique (Breakable or Escapable) coin kind"},
      {{{"Type", "Evolution"}, {"EvolutionTarget", "Wooden Coin"}, {"CoinAmount", 3}},
       "levels/L.json: /Goals/0/EvolutionTarget: a Mergeable coin kind"},
      {{{"Type", "Evolution"}, {"EvolutionTarget", "Coin 3"}, {"CoinAmount", 3}},
       "levels/L.json: /Goals/0/EvolutionTarget: a coin kind id (\"Coin 3\" has no file coins/Coin 3.json)"},
  };
  for (auto& c : cases) EXPECT_EQ(ErrorOf([&] { read(c.Goal); }).substr(0, c.Expected.size()), c.Expected);
}

TEST(DeclaredNames, ListsTemplatesWithoutBuilders) {
  ContentDatabase db(Resources::Root());
  // Builders registered by earlier tests would shorten the list, so the registry starts empty. It
  // is cleared again at the end, because the builders added here do nothing.
  Templates::Clear();
  for (auto& name : db.Declared().Templates())
    if (name != "BoosterCoin") Templates::Register(name, [](GameObject&) {});
  EXPECT_EQ(db.Declared().TemplatesWithoutBuilder(), (std::vector<std::string>{"BoosterCoin"}));
  Templates::Clear();
}
