#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/EngineContext.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scheduler.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/autoplay/AutoplayBot.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/LevelCatalogue.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/scenes/GameScene.hpp"
#include "game/sim/SimRunner.hpp"
#include "game/uikit/UIElement.hpp"
#include "game/uikit/UIManager.hpp"

namespace mf::test {

// The whole game on the headless main loop the simulator opens (virtual 540 x 960 screen,
// 1/60 s steps, presses through the UI and the field), over an in-memory store the test
// may fill before Begin() builds the scene.
class GameSceneTest : public ::testing::Test {
protected:
  void SetUp() override {
    SimRunner::OpenLoop();
    SimRunner::ResetRun(3);
    auto owned = PreferenceStore::InMemory();
    store = owned.get();
    PreferenceStore::SetInstance(std::move(owned));
  }
  void TearDown() override {
    // Pending waits and tweens end before the objects they belong to go.
    EngineContext::Reset();
    world.reset();
    PreferenceStore::SetInstance(nullptr);
  }

  static LevelCatalogue Shipped() { return LevelCatalogue::Load(ContentDatabase::Instance()); }
  void Begin(const LevelCatalogue& catalogue = Shipped()) { scene = GameScene::Build(*world, catalogue); }

  // Frames until `done` (true) or until `seconds` of game time have passed (false).
  static bool RunUntil(const std::function<bool()>& done, double seconds = 60.0) {
    return SimRunner::RunUntil(done, seconds);
  }
  // The autoplay bot, greedy, its lines kept in `botLines`.
  AutoplayBot& Bot() {
    AutoplayBot& bot = world->Create("Autoplay").AddComponent<AutoplayBot>();
    bot.SetReport([this](const std::string& line) { botLines.push_back(line); });
    return bot;
  }
  UIState State() const { return scene.UI->CurrentState(); }
  std::string LevelName() const {
    Level* level = scene.Manager->CurLevel();
    return level ? level->Owner().Name() : "";
  }
  static bool Visible(const UIElement* element) { return element && element->Owner().ActiveInHierarchy(); }

  std::unique_ptr<World> world = std::make_unique<World>();
  PreferenceStore* store = nullptr;
  GameScene::Built scene;
  std::vector<std::string> botLines;
};

}  // namespace mf::test
