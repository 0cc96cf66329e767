#include "game/scenes/GameScene.hpp"
#include "game/services/Services.hpp"

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/FrameStats.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/platform/MainLoop.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/Shader.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/cheats/CheatsPanel.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/field/CoinLook.hpp"
#include "game/field/GroundLook.hpp"
#include "game/field/LevelFile.hpp"
#include "game/field/PlayingField.hpp"
#include "game/field/UIShufflingMessage.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/LevelCatalogue.hpp"
#include "game/flow/LevelsContainer.hpp"
#include "game/flow/MovesTracker.hpp"
#include "game/boosters/BoosterHammer.hpp"
#include "game/flow/PaletteSetter.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/presentation/BendControllerRadial.hpp"
#include "game/presentation/CameraController.hpp"
#include "game/presentation/Player.hpp"
#include "game/presentation/PlayScreenLayout.hpp"
#include "game/presentation/LevelTransitionController.hpp"
#include "game/presentation/SceneTransitionController.hpp"
#include "game/road/RoadController.hpp"
#include "game/road/RoadMap.hpp"
#include "game/road/RoadMapDesign.hpp"
#include "game/road/SplineFollowerController.hpp"
#include "game/road/TrophyRoadDesign.hpp"
#include "game/road/UITrophyRoad.hpp"
#include "game/scenes/SoundSetup.hpp"
#include "game/ui/ButtonScaler.hpp"
#include "game/ui/SettingsWindow.hpp"
#include "game/scenes/StartScreen.hpp"
#include "game/tutorial/GameTutorials.hpp"
#include "game/ui/RestartButton.hpp"
#include "game/ui/UIBoosters.hpp"
#include "game/ui/UICoins.hpp"
#include "game/ui/UIGoals.hpp"
#include "game/ui/UILevelIndicator.hpp"
#include "game/ui/UILevelTitle.hpp"
#include "game/ui/UILevelUnavailable.hpp"
#include "game/ui/UILoseScreen.hpp"
#include "game/ui/UIMovesTracker.hpp"
#include "game/ui/UIStatePlacement.hpp"
#include "game/ui/UIWinScreen.hpp"
#include "game/uikit/UIManager.hpp"

namespace mf {

namespace {

constexpr glm::vec4 SkyColor{0.33f, 0.50f, 0.80f, 1.f};
constexpr glm::vec4 GroundColor{0.56f, 0.74f, 0.68f, 1.f};
constexpr float GroundSize = 120.f;
constexpr float GroundDepth = 0.45f;  // below the slot tiles, so it never hides a piece
constexpr glm::vec3 HammerRestingPlace{6.f, 6.f, 0.f};  // beside and above the field, out of sight
// Above and behind the fields, looking down on where they appear.
constexpr glm::vec3 RestPosition{0.f, 12.f, -8.f};
constexpr glm::vec3 RestAngles{50.f, 0.f, 0.f};
// Layers of the interface, from the bottom: the lose screen, under the play HUD (10) so that
// the goals panel shows what was missing; the flying goal icons (20) come with the HUD; the
// menus lie above both, the curtain above everything.
constexpr int LoseSortOrder = 5;
constexpr int MenuSortOrder = 30;
constexpr int SettingsSortOrder = 40;
// The tutorials dim the play screen (goals and moves too) but stay under the menus.
constexpr int TutorialSortOrder = 25;

void Anchor(GameObject& go, glm::vec2 anchor, glm::vec2 position) {
  RectTransform& rect = RectTransform::Of(go);
  rect.SetAnchors(anchor, anchor);
  rect.SetAnchoredPosition(position);
}

// The world material the palettes recolour as "Ground": a flat colour under every field.
std::shared_ptr<Material> GroundMaterial() {
  std::shared_ptr<Material> material = CoinLook::Colored("Ground", GroundColor);
  if (!material->GetShader() || material->GetShader()->Name() != "Unlit") material->SetShader(Shader::Find("Unlit"));
  return material;
}

}  // namespace

GameScene::Built GameScene::Build(World& world) {
  return Build(world, LevelCatalogue::Load(ContentDatabase::Instance()));
}

GameScene::Built GameScene::Build(World& world, const LevelCatalogue& catalogue) {
  Built built;
  // Hooks a previous scene of this process left behind must not reach into this one.

  // [SECTION] World: camera rig, light, ground
  CameraController& rig = CameraController::Create(world, RestPosition, RestAngles);
  built.Rig = &rig;
  rig.FramedField = [] {
    const Level* level = Level::Current();
    return CameraController::Framed{level ? level->Field() : nullptr, level ? level->OrthographicCameraSize() : 5.f};
  };
  Camera& camera = *rig.GetCamera();
  camera.ClearColor = SkyColor;
  Camera::SetMain(&camera);
  built.MainCamera = &camera;

  GameObject& sun = world.Create("Sun");
  sun.GetTransform().SetEulerAngles({50.f, 30.f, 0.f});
  sun.AddComponent<Light>();

  GameObject& ground = world.Create("Ground");
  ground.GetTransform().SetPosition({0.f, -GroundDepth, 0.f});
  ground.AddComponent<MeshRenderer>(GroundLook::Plane(GroundSize), GroundMaterial());

  // The road map's world curves away like a small planet; levels are played flat.
  GameObject& bendObject = world.Create("BendController");
  bendObject.SetActive(false);
  BendControllerRadial& bend = bendObject.AddComponent<BendControllerRadial>();
  bend.SetBendOnAtStart(false);
  bend.SetCurvature(500.f);
  bend.SetFlatMargin(6.f);
  bend.SetHorizonWaves(true, 0.35f);
  bendObject.SetActive(true);

  GameObject& levels = world.Create("Levels");

  // [SECTION] The road map, which moves the rig's root between levels
  const RoadMapDesign roadDesign = RoadMapDesign::Load(ContentDatabase::Instance());
  const RoadMap::Built road = RoadMap::Create(
      world, roadDesign, &rig.Owner().Parent()->GetTransform(),
      [] {
        const PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
        return progress ? progress->LevelIndex() : 0;
      },
      [] {
        const GameManager* manager = GameManager::Instance.Get();
        const LevelsContainer* catalogue = manager ? manager->LevelsContainer() : nullptr;
        return catalogue ? static_cast<int32_t>(catalogue->Tutorials().size()) : 0;
      });
  built.Road = road.Road;
  built.RoadFollower = road.Follower;

  // [SECTION] Progress and catalogue
  built.Palette = &world.Create("PaletteSetter").AddComponent<PaletteSetter>();
  built.Catalogue = &world.Create("LevelsContainer").AddComponent<LevelsContainer>();
  catalogue.ApplyTo(*built.Catalogue, built.Palette);
  built.Progress = &world.Create("PlayerProgressManager").AddComponent<PlayerProgressManager>();
  built.Progress->SetLevelsContainer(built.Catalogue);
  // The world wears the colours of the level to play from the start screen on.
  built.Catalogue->SetLevelPalettes(built.Progress->LevelIndex());

  // [SECTION] Interface
  MovesTracker& tracker = world.Create("MovesTracker").AddComponent<MovesTracker>();
  built.Hud = PlayHud::Build(world);
  built.UI = built.Hud.Manager;
  tracker.SetUIMovesTracker(built.Hud.Moves);
  GameObject& hud = built.Hud.HudCanvas->Owner();
  UIShufflingMessage::Build(hud);
  built.Restart = &RestartButton::Create(hud);
  built.Title = &UILevelTitle::Create(hud);
  // The booster panel at the bottom of the play screen, its hint overlay under the HUD's
  // buttons, and the hammer resting beside the levels.
  built.Boosters = &UIBoosters::Create(hud, hud);
  built.Boosters->SetHammer(&BoosterHammer::Create(levels, HammerRestingPlace));
  // Under the goals, at the left of the row the coin counter shares in play: the bottom
  // band holds the boosters between the restart button and the gear.
  RectTransform& title = RectTransform::Of(built.Title->Owner());
  title.SetAnchors({0.f, 1.f}, {0.f, 1.f});
  title.SetPivot({0.f, 1.f});
  title.SetAnchoredPosition({PlayScreenLayout::EdgeMargin, -PlayScreenLayout::InfoRowTop});
  title.SetSizeDelta({440.f, PlayScreenLayout::InfoRowHeight});
  Localization& texts = Localization::Get();
  built.Title->SetBonusLevelText(texts.Translate("Bonus Level"));
  built.Title->SetBossLevelText(texts.Translate("Boss Level"));

  GameObject& menus = world.Create("MenuCanvas");
  menus.AddComponent<Canvas>().SetSortOrder(MenuSortOrder);
  built.Start = &StartScreen::Create(menus);
  built.Indicator = &UILevelIndicator::Create(menus);
  built.TrophyRoad = &UITrophyRoad::Create(menus, TrophyRoadDesign::Load(ContentDatabase::Instance()));
  built.TrophyRoad->LevelIndex = [] {
    const PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
    return progress ? progress->LevelIndex() : 0;
  };
  built.NoLevelMessage = &UILevelUnavailable::Create(menus);
  Anchor(built.NoLevelMessage->Owner(), {0.5f, 0.f}, {0.f, 420.f});
  built.Coins = &UICoins::Create(menus);
  Anchor(built.Coins->Owner(), {0.5f, 1.f}, {0.f, -110.f});
  built.WinScreen = &UIWinScreen::Create(menus, built.Coins);
  // The counter is drawn over the win screen, which flies its coins into it.
  built.Coins->GetTransform().SetAsLastSibling();
  // In play the counter sits under the moves, so that the player sees what boosters cost.
  built.Coins->Owner().AddComponent<UIStatePlacement>().SetPlaces(
      {{UIState::ActionPhase, {1.f, 1.f}, {-PlayScreenLayout::EdgeMargin, -PlayScreenLayout::InfoRowTop}}});

  GameObject& loseLayer = world.Create("LoseCanvas");
  loseLayer.AddComponent<Canvas>().SetSortOrder(LoseSortOrder);
  built.LoseScreen = &UILoseScreen::Create(loseLayer);

  built.Curtain = &LevelTransitionController::Create(world);
  built.Tutorials = &GameTutorials::Build(world, TutorialSortOrder);

  // The settings window over every screen, opened by a gear on the start screen and in play.
  GameObject& settingsLayer = world.Create("SettingsCanvas");
  settingsLayer.AddComponent<Canvas>().SetSortOrder(SettingsSortOrder);
  built.Settings = &SettingsWindow::Create(settingsLayer);
  TweenAnimatedUIElement& startGear = SettingsWindow::CreateGearButton(menus, "StartSettingsButton");
  // On the start screen the gear sits in the top bar, level with the coin counter; the level
  // number and the trophy strip stand above the play button.
  Anchor(startGear.Owner(), {1.f, 1.f}, {-95.f, -StartScreen::CounterY});
  Anchor(built.Indicator->Owner(), {0.5f, 0.f}, {0.f, StartScreen::LevelIndicatorY});
  Anchor(built.TrophyRoad->Owner(), {0.5f, 0.f}, {0.f, StartScreen::TrophyStripY});
  TweenAnimatedUIElement& playGear = SettingsWindow::CreateGearButton(hud, "PlaySettingsButton");
  built.Settings->AddOpenButton(startGear.GetComponent<Button>());
  built.Settings->AddOpenButton(playGear.GetComponent<Button>());
  Anchor(playGear.Owner(), {1.f, 0.f}, {-PlayScreenLayout::BandEndButtonInset, PlayScreenLayout::BoosterPanelCenterY});

  // Which element shows in which state, in show order. The goals stay on the lose screen.
  UIGoals* goals = built.Hud.Goals;
  built.UI->SetStateViews({
      {"Start", UIState::Start, {built.Start, built.TrophyRoad, built.Indicator, built.Coins, built.NoLevelMessage, &startGear}},
      {"ActionPhase", UIState::ActionPhase, {goals, built.Hud.Moves, built.Restart, built.Title, &playGear, built.Coins, built.Boosters}},
      {"Lose", UIState::Lose, {goals, built.LoseScreen}},
      {"Finish", UIState::Finish, {built.WinScreen, built.Coins}},
      {"LoadingScreen", UIState::LoadingScreen, {}},
  });

  // The whole menu interface under one opacity group, so hiding the interface (cheats)
  // takes the start and end screens and the tutorial's overlay too. The curtain stays out.
  GameObject& menuInterface = world.Create("MenuInterface");
  built.UI->SetMainMenuCanvasGroup(&menuInterface.AddComponent<CanvasGroup>());
  for (GameObject* layer : {&hud, &built.Hud.CommonNeedsCanvas->Owner(), &menus, &loseLayer, &settingsLayer,
                            &built.Tutorials->Owner()})
    layer->GetTransform().SetParent(&menuInterface.GetTransform(), false);
  if (CheatsPanel::Enabled()) built.Cheats = CheatsPanel::Build(world);

  built.Audio = SoundSetup::Build(world, built.Progress);
  // Every button of the game shrinks with a tap sound and a light haptic when pressed.
  const SoundProfile* tapSound = &ContentDatabase::Instance().Sound("Button Tap");
  for (GameObject* root : world.ActiveScene().Roots())
    for (Button* button : root->GetComponentsInChildren<Button>(true)) ButtonScaler::Attach(button->Owner(), tapSound);

  // [SECTION] The game manager, last: it starts play at its first frame.
  built.Manager = &world.Create("GameManager").AddComponent<GameManager>();
  built.Manager->SetLevelsContainer(built.Catalogue);
  built.Manager->SetCoinsAddByLevel(CoinsAddByLevel);
  built.Manager->SetLevelParent(&levels);
  Services::Camera.Connect(rig, &rig);
  Services::Road.Connect(*road.Road, road.Road);
  Services::WorldBending.Connect(bend, &bend);
  Player::Create(camera.Owner());
  return built;
}

GameScene::Built GameScene::BuildForLevel(World& world, const std::filesystem::path& levelFile, bool unlockAllBoosters) {
  ContentDatabase& db = ContentDatabase::Instance();
  LevelCatalogue catalogue = LevelCatalogue::Load(db);
  const std::optional<LevelCatalogue::Place> place = catalogue.PlaceOf(levelFile);
  const int32_t firstNumber = catalogue.TrophyRoadStartValue;
  auto file = std::make_shared<const LevelFile>(LevelFile::Load(levelFile, db));
  catalogue.Tutorials.clear();
  catalogue.Levels = {file};
  catalogue.SkipLevelsForLoop = 0;
  catalogue.TrophyRoadStartValue = 1;
  Built built = Build(world, catalogue);
  // Titled as the game would title it: a shipped level by its number, a tutorial not at
  // all, any other file by its name.
  if (!place)
    built.Title->FixName(file->Name);
  else if (place->Tutorial)
    built.Title->FixTutorial();
  else
    built.Title->FixNumber(static_cast<int64_t>(place->Index) + firstNumber);
  built.Boosters->SetUnlockAll(unlockAllBoosters);
  // After the game manager's first start (the start screen under the closed curtain): play.
  ObjectRef<GameManager> manager = built.Manager;
  built.Manager->Invoke("PlayTheLevel", 0.f, [manager] {
    if (GameManager* m = manager.Get()) m->OnLevelStarted();
  });
  return built;
}

// [SECTION] Questions of the running game

PlayingField* GameScene::CurrentField() {
  Level* level = Level::Current();
  return level ? level->Field() : nullptr;
}

bool GameScene::FieldAcceptsTaps() {
  const Level* level = Level::Current();
  const PlayingField* field = level ? level->Field() : nullptr;
  const UIManager* ui = UIManager::Instance.Get();
  if (!field || !ui || ui->CurrentState() != UIState::ActionPhase || level->CompleteWithVictory()) return false;
  return field->GridAppeared() && !field->MoveActive() && !field->ControlsLocked() && field->GoalTrailsInFlight() == 0;
}

void GameScene::MeasureStartup(std::chrono::steady_clock::time_point processStart) {
  auto id = std::make_shared<HookId>(0);
  *id = MainLoop::AddHook(FrameStage::EndFrame, [id, processStart](const FrameInfo&) {
    if (*id == 0 || !FieldAcceptsTaps()) return;
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - processStart;
    FrameStats::SetExtra("startup_ms", elapsed.count());
    MainLoop::RemoveHook(*id);
    *id = 0;
  });
}

}  // namespace mf
