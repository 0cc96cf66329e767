#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Random.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scheduler.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/field/Coin.hpp"
#include "game/field/FieldNotation.hpp"
#include "game/field/FieldPieces.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/LevelBuilder.hpp"
#include "game/flow/MovesTracker.hpp"
#include "tests/support/Frames.hpp"

namespace mf::testing {

// Coin kinds of the field tests, added to the content database beside the shipped ones.
// In pictures a kind is written by its short id:
//   1 2 4 8 16 32   ordinary coins of that denomination; 4 and 8 need 5 coins to evolve,
//                   the others 3; each evolves into the next (32 into itself)
//   W W2            breakable wooden coins of health 1 and 2
//   C C2            escapable crystal coins of two kinds
//   S               the barrel shard of the shipped settings
class FieldKinds {
public:
  static const CoinData* Get(const std::string& id) {
    if (id == "S") return SettingsFacade::Instance()->UniqueCoinsCollection().BarrelShardCoin();
    Register();
    return &ContentDatabase::Instance().Coin("Field Test " + id);
  }
  static std::string IdOf(const CoinData* kind) {
    if (!kind) return "?";
    const std::string prefix = "Field Test ";
    if (kind->Id().rfind(prefix, 0) == 0) return kind->Id().substr(prefix.size());
    if (kind == SettingsFacade::Instance()->UniqueCoinsCollection().BarrelShardCoin()) return "S";
    return kind->Id();
  }

private:
  static void Register() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& db = ContentDatabase::Instance();
    const std::vector<std::tuple<int, int, std::string>> chain = {{1, 3, "2"},  {2, 3, "4"},   {4, 5, "8"},
                                                                  {8, 5, "16"}, {16, 3, "32"}, {32, 3, "32"}};
    for (auto& [denomination, needed, next] : chain)
      db.AddDocument("coins/Field Test " + std::to_string(denomination), {{"Type", "Mergeable"},
                                                                          {"Template", "CoinPiece"},
                                                                          {"Denomination", denomination},
                                                                          {"NeededForEvolution", needed},
                                                                          {"EvolveTo", "Field Test " + next},
                                                                          {"EvolveSoundProfile", "Evolve 1"},
                                                                          {"TextColor", {0, 0, 0, 1}},
                                                                          {"DenominationColorForGoal", {1, 1, 1, 1}},
                                                                          {"GoalSprite", "Goal Coin"},
                                                                          {"GoalSpriteColor", {1, 1, 1, 1}},
                                                                          {"GoalTrailColor", {1, 1, 1, 1}}});
    for (int health : {1, 2})
      db.AddDocument("coins/Field Test W" + std::string(health == 1 ? "" : "2"), {{"Type", "Breakable"},
                                                                                  {"Template", "CoinPiece"},
                                                                                  {"Health", health},
                                                                                  {"ObstacleType", "Wood"},
                                                                                  {"GoalSprite", "Goal Coin"},
                                                                                  {"GoalSpriteColor", {1, 1, 1, 1}},
                                                                                  {"GoalTrailColor", {1, 1, 1, 1}}});
    for (const char* id : {"C", "C2"})
      db.AddDocument(std::string("coins/Field Test ") + id, {{"Type", "Escapable"},
                                                             {"Template", "CoinPiece"},
                                                             {"ObstacleType", "Crystal"},
                                                             {"GoalSprite", "Goal Coin"},
                                                             {"GoalSpriteColor", {1, 1, 1, 1}},
                                                             {"GoalTrailColor", {1, 1, 1, 1}}});
  }
};

// A world stepped through the frame driver at 1/60 s, with a moves tracker, and fields
// built from pictures.
class FieldTest : public ::testing::Test {
protected:
  void SetUp() override {
    Random::Seed(7);
    FieldPieces::RegisterTemplates();
    ASSERT_NE(SettingsFacade::Instance(), nullptr) << "the shipped settings must load";
    tracker = &world.Create("MovesTracker").AddComponent<MovesTracker>();
    tracker->InitForLevel(20, true, false);
  }
  void TearDown() override {
    world.Clear();
    EngineContext::Reset();
  }

  void Frame() { frames.Frame(); }
  void Run(double seconds) {
    const double end = Time::GameTime() + seconds;
    while (Time::GameTime() < end - 1e-9) Frame();
  }
  // Frames until the turn has settled (no move active, no goal trail in flight).
  void Settle(double limit = 30.0) {
    const double end = Time::GameTime() + limit;
    Frame();
    while ((field->MoveActive() || field->GoalTrailsInFlight() > 0) && Time::GameTime() < end) Frame();
    ASSERT_FALSE(field->MoveActive()) << "the turn did not settle within " << limit << " s";
  }

  // A field of the picture's size whose cells are designed as the picture shows (ice,
  // locks, barrels, voids), holding exactly the picture's stacks.
  PlayingField& Make(const std::string& text, FieldDesign design = {}) {
    MakeDesigned(text, std::move(design));
    field->ApplyPicture(*FieldNotation::Parse(text), [](const std::string& id) { return FieldKinds::Get(id); });
    return *field;
  }
  // The same field before it has spawned: cells designed as pictured, no stacks yet.
  PlayingField& MakeDesigned(const std::string& text, FieldDesign design = {}) {
    std::string error;
    auto picture = FieldNotation::Parse(text, &error);
    EXPECT_TRUE(picture) << error;
    design.Columns = picture->Columns;
    design.Rows = picture->Rows;
    design.ColumnsWithCells.assign(static_cast<size_t>(design.Columns), Column{});
    for (int x = 0; x < design.Columns; ++x) {
      design.ColumnsWithCells[static_cast<size_t>(x)].Cells.resize(static_cast<size_t>(design.Rows));
      for (int y = 0; y < design.Rows; ++y) {
        const CellPicture& p = picture->At({x, y});
        Cell& cell = design.At(x, y);
        cell.Void = p.Void;
        cell.CoveredInIce = p.Ice > 0;
        cell.IceStages = p.Ice;
        cell.Locked = p.Lock > 0;
        cell.AmountForUnlock = p.Lock;
        cell.HasBarrel = p.Barrel;
      }
    }
    if (design.CommonCoins.empty()) design.CommonCoins = {{FieldKinds::Get("1"), 1.f}};
    field = LevelBuilder::BuildField(world, design);
    // Without a level the fixture counts the field's moves itself, as a level would.
    movesLink.Clear();
    movesLink += field->MoveStartedEvent.Subscribe([this] { tracker->MoveStarted(); });
    movesLink += field->MoveFinishedEvent.Subscribe([this] { tracker->MoveFinished(); });
    return *field;
  }
  std::string Picture() const {
    return FieldNotation::Write(field->Picture([](const CoinData* kind) { return FieldKinds::IdOf(kind); }));
  }
  static std::string Normalized(const std::string& text) { return FieldNotation::Normalize(text); }

  // A level that owns the field, with these goals; play has not started (no UI manager).
  Level& Goals(std::vector<LevelGoal> goals) {
    GameObject& go = world.Create("Level");
    go.SetActive(false);
    level = &go.AddComponent<Level>();
    level->SetGoals(std::move(goals));
    level->SetField(field);
    go.SetActive(true);
    field->SetLevel(level);
    movesLink.Clear();  // the level reports the moves from now on
    Frame();  // the level starts and hears the field's goal events and moves
    return *level;
  }

  void Tap(int x, int y) { field->ProcessTapOnSlot(field->SlotAt({x, y})); }

  test::Frames frames;
  World& world = frames.world;
  MovesTracker* tracker = nullptr;
  PlayingField* field = nullptr;
  Level* level = nullptr;
  Subscriptions movesLink;
};

}  // namespace mf::testing
