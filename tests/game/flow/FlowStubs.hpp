#pragma once
#include <functional>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "engine/core/ObjectRef.hpp"
#include "game/flow/Level.hpp"
#include "game/services/Services.hpp"

namespace mf::test {

// Stand-ins for what the flow's seams reach, connected while they live.

// Runs the levels: answers the current level and records every finish.
struct LevelHostStub : LevelHost {
  LevelHostStub() { Level::Host.Connect(*this); }
  ~LevelHostStub() override { Level::Host.Disconnect(); }
  Level* CurrentLevel() override { return Runs.Get(); }
  void FinishLevel(bool success, bool withoutTransition) override { Finished.emplace_back(success, withoutTransition); }
  std::vector<bool> Wins() const {
    std::vector<bool> wins;
    for (auto [win, _] : Finished) wins.push_back(win);
    return wins;
  }

  ObjectRef<Level> Runs;
  std::vector<std::pair<bool, bool>> Finished;  // success, without transition
};

// Records where the level aims the camera.
struct CameraStub : CameraService {
  CameraStub() { Services::Camera.Connect(*this); }
  ~CameraStub() override { Services::Camera.Disconnect(); }
  void Init(GameObject*) override { ++Inits; }
  void Reset() override { ++Resets; }
  void Aim(const glm::vec3& ground, GameObject* destination, GameObject*) override { Aimed.emplace_back(ground, destination); }
  void LoseShake() override { ++Shakes; }
  void ResetPlayer() override {}
  void FinishConfetti() override {}

  int Shakes = 0;
  int Inits = 0;
  int Resets = 0;
  std::vector<std::pair<glm::vec3, GameObject*>> Aimed;
};

// The cheats panel's switches, set by the test.
struct CheatsStub : CheatsService {
  CheatsStub() { Services::Cheats.Connect(*this); }
  ~CheatsStub() override { Services::Cheats.Disconnect(); }
  bool UnlimitedMoves() override { return Unlimited; }
  Event<bool>& UnlimitedMovesUpdated() override { return Updated; }
  bool SmoothLevelTransition() override { return Smooth; }

  bool Unlimited = false;
  bool Smooth = true;
  Event<bool> Updated;
};

}  // namespace mf::test
