// The level road map's step, its labels and the trophy strip, on the shipped road.
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/FrameDriver.hpp"
#include "engine/platform/ContentError.hpp"
#include "engine/platform/JsonReader.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/spline/Spline.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scheduler.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/presentation/LoadingScreenDesign.hpp"
#include "game/road/RoadController.hpp"
#include "game/road/RoadLevelState.hpp"
#include "game/road/RoadMap.hpp"
#include "game/road/RoadMapDesign.hpp"
#include "game/road/SplineFollowerController.hpp"
#include "game/road/SplineNodeRenderer.hpp"
#include "game/road/TrophyRoadDesign.hpp"
#include "game/road/UITrophyRoad.hpp"

using namespace mf;

namespace {

// Drives a bare world frame by frame, without the game manager. Tweens, scheduled calls and the
// clock are global, so they are cleared before each test, or work left from another test would run
// in this world.
class RoadTest : public ::testing::Test {
protected:
  void SetUp() override {
    TweenManager::Get().Clear();
    Scheduler::Get().Clear();
    Time::Reset();
  }
  // Runs while the world still exists, so tweens and scheduled calls that refer to its objects are
  // dropped before those objects are.
  void TearDown() override {
    TweenManager::Get().Clear();
    Scheduler::Get().Clear();
  }
  void Frame() {
    FrameDriver::Step(world);
  }
  void Run(float seconds) {
    // Steps in frames counted as 1/60 s. The small tolerance keeps a tiny shortfall in the float
    // sum from adding one more frame.
    for (float t = 0; t < seconds - 1e-6f; t += 1.f / 60.f) Frame();
  }
  // The road asks for the level index through a callback, so a test can change levelIndex after
  // building and the next step sees it. The other callback fixes the number of tutorials at 3.
  RoadMap::Built Road(RoadMapDesign design) {
    camera = &world.Create("Rig");
    return RoadMap::Create(
        world, design, &camera->GetTransform(), [this] { return levelIndex; }, [] { return 3; });
  }
  static std::string Label(const RoadMap::Built& road, int point) {
    // The follower and the spline are found through their common parent, so this depends on both
    // hanging below the same road object.
    GameObject* node = road.Follower->Owner().Parent()->GetComponentInChildren<Spline>()->NodeAt(point);
    return node->GetComponent<SplineNodeRenderer>()->Label();
  }
  static bool Complete(const RoadMap::Built& road, int point) {
    GameObject* node = road.Follower->Owner().Parent()->GetComponentInChildren<Spline>()->NodeAt(point);
    return node->GetComponent<SplineNodeRenderer>()->Complete();
  }

  World world;
  GameObject* camera = nullptr;
  int32_t levelIndex = 0;
};

}  // namespace

TEST_F(RoadTest, AfterTheTutorialsEachStepRelabelsTheRoadAndMovesMarkerAndCameraOneNode) {
  levelIndex = 12;
  const RoadMapDesign design = RoadMapDesign::Load(ContentDatabase::Instance());
  // The points and positions below are worked out for this offset and follower type; a change in
  // the shipped road should stop the test here rather than fail it in confusing ways.
  ASSERT_EQ(design.NodesStartOffset, 4);
  ASSERT_EQ(design.FollowerType, SplineFollowerType::Path);
  const RoadMap::Built road = Road(design);
  // Taken before the first frame, because the opening step moves the camera away from it.
  const glm::vec3 init = road.Follower->CameraInitPosition();
  const Spline& spline = *road.Follower->Owner().Parent()->GetComponentInChildren<Spline>();
  Frame();  // the first showing plays the opening step
  EXPECT_EQ(Label(road, 4), "12");
  EXPECT_TRUE(Complete(road, 4));
  for (int point = 5; point <= 14; ++point) {
    // Labels rise by one per point: with index 12, point 5 reads 13 and point 14 reads 22.
    EXPECT_EQ(Label(road, point), std::to_string(12 + point - 4)) << point;
    EXPECT_FALSE(Complete(road, point)) << point;
  }
  // The tolerance is wide because this frame may already have moved the camera a little.
  EXPECT_NEAR(camera->GetTransform().Position().z, init.z, 0.05f) << "the step starts at the reference";
  // The extra 0.1 s lets the step come to rest before exact positions are compared.
  Run(design.MovementDuration + 0.1f);
  EXPECT_NEAR(road.Follower->MarkerPercent(), spline.PercentOf(5), 1e-4f) << "the marker reached point 5";
  EXPECT_NEAR(camera->GetTransform().Position().z, init.z + design.VerticalDistance, 1e-3f);
  EXPECT_FALSE(road.Follower->Moving());
  EXPECT_TRUE(Complete(road, 5)) << "the node reached lights up";

  // The next finished level: the same step again, one number further.
  levelIndex = 13;
  road.Follower->Move();
  road.Follower->Move();  // a second call during the step does nothing
  // The labels change as soon as the step begins: 13 + 5 - 4 = 14. Point 5 read 13 before, so the
  // numbers move on while the marker goes back to point 4.
  EXPECT_EQ(Label(road, 5), "14");
  Frame();
  EXPECT_NEAR(road.Follower->MarkerPercent(), spline.PercentOf(4), 0.02f) << "the step starts from point 4 again";
  Run(design.MovementDuration + 0.1f);
  EXPECT_NEAR(road.Follower->MarkerPercent(), spline.PercentOf(5), 1e-4f);
  // One distance from the reference, not two: each step starts over from the same place, so the
  // camera never drifts along the road.
  EXPECT_NEAR(camera->GetTransform().Position().z, init.z + design.VerticalDistance, 1e-3f);
}

TEST_F(RoadTest, LabelsNeverOverflowAndAStepWithoutOffsetStaysOnTheFirstPoint) {
  RoadMapDesign design = RoadMapDesign::Load(ContentDatabase::Instance());
  design.NodesStartOffset = 0;
  levelIndex = INT32_MAX;  // a saturated index
  const RoadMap::Built road = Road(design);
  Frame();
  // 2147483647 + 14 - 4 = 2147483657, which no longer fits in 32 bits, so the label has to be
  // computed in a wider type.
  EXPECT_EQ(Label(road, 14), "2147483657");
  // The opening step must be over first, since Move does nothing while one is running.
  Run(design.MovementDuration + 0.1f);
  levelIndex = 0;  // within the tutorials: s = 0, the step would start at point -1
  road.Follower->Move();
  Run(design.MovementDuration + 0.1f);
  // The start at -1 is held at the first point, and the marker rests at the very beginning of the
  // spline.
  EXPECT_FLOAT_EQ(road.Follower->MarkerPercent(), 0.f);
}

TEST_F(RoadTest, TheTrophyStripMarksThePointOfTheSavedIndexAndAnimatesOncePerShowing) {
  GameObject& canvas = world.Create("Canvas");
  canvas.AddComponent<Canvas>();
  const TrophyRoadDesign design = TrophyRoadDesign::Load(ContentDatabase::Instance());
  UITrophyRoad& strip = UITrophyRoad::Create(canvas, design, 4);
  strip.LevelIndex = [this] { return levelIndex; };
  // Created with 4, the strip has points 0 to 4, so the saved index wraps after five levels.
  EXPECT_EQ(strip.Length(), 5);
  auto point = [&](int i) {
    return strip.Owner().GetComponentsInChildren<RoadLevelState>(true)[static_cast<size_t>(i)];
  };
  const struct {
    int32_t Index;
    // Index 5 starts a new round: point 0 is current, while point 4, just finished, still looks
    // complete. The negative index falls back to point 0 with nothing complete.
    int Current;
    std::vector<int> Complete;  // resting complete looks after the animation
  } cases[] = {{0, 0, {}}, {3, 3, {0, 1, 2}}, {4, 4, {0, 1, 2, 3}}, {5, 0, {4}}, {-7, 0, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Index);
    levelIndex = c.Index;
    strip.Hide();
    strip.Show();
    EXPECT_EQ(strip.CurrentIndex(), c.Current);
    // The alphas are compared only after the animation has come to rest; before that they may lie
    // between 0 and 1.
    Run(1.5f);
    for (int i = 0; i <= 4; ++i) {
      // At rest a look is either fully visible or fully hidden, and exactly one point carries the
      // current look.
      const bool complete = std::find(c.Complete.begin(), c.Complete.end(), i) != c.Complete.end();
      EXPECT_NEAR(point(i)->Complete()->Alpha(), complete ? 1.f : 0.f, 1e-3f) << "point " << i;
      EXPECT_NEAR(point(i)->Current()->Alpha(), i == c.Current ? 1.f : 0.f, 1e-3f) << "point " << i;
    }
  }
  levelIndex = 3;
  strip.Hide();
  strip.Show();
  EXPECT_TRUE(strip.Animating());
  Run(1.5f);
  // The index has not changed and the strip was not hidden, so there is no new showing to animate.
  strip.Show();  // shown again without hiding: no second animation
  EXPECT_FALSE(strip.Animating());
}

// Each case breaks one field of a shipped record and expects loading to throw, with a message that
// names both the file and the field to correct.
TEST(WorldContentTest, AbsurdRoadAndLoadingRecordsAreRefusedNamingFileAndField) {
  const struct {
    const char* Path;
    nlohmann::json Change;
    std::string Mentions;
  } cases[] = {
      {RoadMapDesign::ResourcePath, {{"ControlPoints", nlohmann::json::array()}}, "/ControlPoints"},
      {RoadMapDesign::ResourcePath, {{"NodesStartOffset", 20}}, "/ControlPoints"},
      {RoadMapDesign::ResourcePath, {{"VerticalDistance", 0}}, "/VerticalDistance"},
      {RoadMapDesign::ResourcePath, {{"FollowerType", "Car"}}, "/FollowerType"},
      {LoadingScreenDesign::ResourcePath,
       {{"ActualSceneLoadingPercentRange", {{"From", 70}, {"To", 70}}}},
       "/ActualSceneLoadingPercentRange"},
      {LoadingScreenDesign::ResourcePath, {{"ProgressFormat", "Loading"}}, "/ProgressFormat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Change.dump());
    // A separate database, so the broken record never reaches the shared instance that other tests
    // read.
    ContentDatabase db(Resources::Root());
    nlohmann::json doc = ContentDatabase::Instance().Document(c.Path);
    // Replaces top-level fields whole and leaves the others as shipped, so the changed field is
    // the only reason to refuse the record.
    doc.update(c.Change);
    db.AddDocument(c.Path, doc);
    try {
      if (std::string(c.Path) == RoadMapDesign::ResourcePath)
        (void)RoadMapDesign::Load(db);
      else
        (void)LoadingScreenDesign::Load(db);
      // Reached only when loading returned normally, which means that the bad record was taken.
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(std::string(c.Path) + ".json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.Mentions), std::string::npos) << what;
    }
  }
}
