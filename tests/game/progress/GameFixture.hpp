#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/HapticsRecorder.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scheduler.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/audio/SoundRecorder.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/LevelsContainer.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/presentation/LevelTransitionController.hpp"
#include "game/services/Services.hpp"
#include "game/uikit/UIManager.hpp"
#include "tests/support/Frames.hpp"

namespace mf::test {

// Records every Show (with what the saved progress said at that moment) and Hide.
struct Probe : UIElement {
  struct Seen {
    int32_t Level;
    int32_t Coins;
  };
  std::vector<Seen> Shown;
  int Hidden = 0;
  void Show() override {
    auto* p = PlayerProgressManager::Instance.Get();
    Shown.push_back({p ? p->LevelIndex() : -1, p ? p->Coins() : -1});
    UIElement::Show();
  }
  void Hide() override {
    ++Hidden;
    UIElement::Hide();
  }
};

// A catalogue entry building a bare level (no field) named after it.
inline std::shared_ptr<const LevelTemplate> BareLevel(const std::string& name, LevelType type = LevelType::None) {
  auto t = std::make_shared<LevelTemplate>();
  t->Name = name;
  t->LevelType = type;
  t->Build = [name](World& world, Transform* parent) {
    return &world.Create(name + " (building)", parent).AddComponent<Level>();
  };
  return t;
}
inline LevelsContainer::TemplateList BareLevels(const std::string& prefix, int count,
                                                LevelType type = LevelType::None) {
  LevelsContainer::TemplateList list;
  for (int i = 0; i < count; ++i) list.push_back(BareLevel(prefix + " " + std::to_string(i), type));
  return list;
}

// What the game manager's seams reach: the camera rig, the road map, world bending and the
// loading screen, counted. Connected while it lives.
struct SeamRecorder : CameraService, RoadService, WorldBendingService, LoadingScreenService {
  SeamRecorder() {
    Services::Camera.Connect(*this);
    Services::Road.Connect(*this);
    Services::WorldBending.Connect(*this);
    Services::LoadingScreen.Connect(*this);
  }
  ~SeamRecorder() override {
    Services::Camera.Disconnect();
    Services::Road.Disconnect();
    Services::WorldBending.Disconnect();
    Services::LoadingScreen.Disconnect();
  }
  void Init(GameObject*) override { ++CameraInits; }
  void Reset() override { ++CameraResets; }
  void Aim(const glm::vec3&, GameObject*, GameObject*) override {}
  void LoseShake() override {}
  void ResetPlayer() override {}
  void FinishConfetti() override {}
  void SetVisible(bool visible) override { RoadMap.push_back(visible); }
  void Move() override { ++RoadMoves; }
  void Enable(bool on) override { Bending.push_back(on); }
  void Hide() override { ++LoadingHides; }

  std::vector<bool> Bending, RoadMap;
  int RoadMoves = 0, CameraInits = 0, CameraResets = 0, LoadingHides = 0;
};

// The game scene's managers over an in-memory store: progress, a catalogue of bare levels,
// the real curtain, the UI manager with one probe per state (or the elements a test lists)
// and the game manager, whose seams count what reaches them. Call Begin() to bring the
// game manager to life, and through its first frame, once the test has set everything up.
class GameTest : public ::testing::Test {
protected:
  void SetUp() override {
    progress = &frames.world.Create("progress").AddComponent<PlayerProgressManager>();
    progress->SetStore(store.get());
    catalogue = &frames.world.Create("catalogue").AddComponent<LevelsContainer>();
    catalogue->SetTutorials(BareLevels("Tutorial", 2, LevelType::Tutorial));
    catalogue->SetLevels(BareLevels("Level", 3));
    curtain = &LevelTransitionController::Create(frames.world);
    ui = &frames.world.Create("ui").AddComponent<UIManager>();
    for (UIState s : {UIState::Start, UIState::ActionPhase, UIState::Lose, UIState::Finish, UIState::LoadingScreen})
      probes[static_cast<int>(s)] = &frames.world.Create(std::string(UIStateName(s))).AddComponent<Probe>();
    auto recorder = std::make_unique<HapticsRecorder>();
    haptics = recorder.get();
    Haptics::Get().SetBackend(std::move(recorder));
  }
  void TearDown() override { Haptics::Get().SetBackend(nullptr); }

  // The state views: each state shows its probe, plus what the test adds.
  void Begin(int32_t coinsAddByLevel = 50) {
    std::vector<UIStateViewData> views;
    for (UIState s : {UIState::Start, UIState::ActionPhase, UIState::Lose, UIState::Finish, UIState::LoadingScreen}) {
      UIStateViewData view{"", s, {ProbeOf(s)}};
      for (auto& e : extra[static_cast<int>(s)]) view.activeElements.push_back(e);
      views.push_back(view);
    }
    ui->SetStateViews(views);
    GameObject& go = frames.world.Create("game manager");
    go.SetActive(false);
    manager = &go.AddComponent<GameManager>();
    manager->SetLevelsContainer(catalogue);
    manager->SetCoinsAddByLevel(coinsAddByLevel);
    go.SetActive(true);
    frames.Frame();  // the game manager starts before its first frame
  }
  // Until the curtain has closed and opened again (its fades take 0.35 s each).
  void Settle() { frames.Run(1.f); }

  mf::test::Probe* ProbeOf(UIState s) { return probes[static_cast<int>(s)]; }
  std::string CurrentLevelName() const {
    Level* level = manager->CurLevel();
    return level ? level->Owner().Name() : "";
  }
  int LevelObjects() {
    int count = 0;
    for (GameObject* root : frames.world.ActiveScene().Roots())
      if (root->GetComponent<Level>() && !root->IsDestroyRequested()) ++count;
    return count;
  }

  std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();  // outlives the world
  Frames frames;
  PlayerProgressManager* progress = nullptr;
  LevelsContainer* catalogue = nullptr;
  LevelTransitionController* curtain = nullptr;
  UIManager* ui = nullptr;
  GameManager* manager = nullptr;
  HapticsRecorder* haptics = nullptr;
  mf::test::Probe* probes[5] = {};
  std::vector<ObjectRef<UIElement>> extra[5];
  SeamRecorder seams;
  std::vector<bool>& bending = seams.Bending;
  std::vector<bool>& roadMap = seams.RoadMap;
  int& roadMoves = seams.RoadMoves;
  int& cameraInits = seams.CameraInits;
  int& cameraResets = seams.CameraResets;
  int& loadingHides = seams.LoadingHides;
  SoundRecorder sounds;
};

}  // namespace mf::test
