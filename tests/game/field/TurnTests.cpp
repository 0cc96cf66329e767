// The tap turn: pull, evolution, the moves it spends, taps through the camera, cancellation.
#include <gtest/gtest.h>

#include "engine/anim/ClipPlayer.hpp"
#include "engine/render/Camera.hpp"
#include "tests/game/flow/FlowStubs.hpp"
#include "tests/game/field/FieldFixture.hpp"

using namespace mf;
using mf::testing::FieldKinds;
using mf::testing::FieldTest;

namespace {
// Lists the raw coin pointers from the bottom of the stack to its top, so a test can follow
// individual coins through a turn and not just their kinds. The slot must exist and have a stack,
// because the result of StackAt is dereferenced unchecked.
std::vector<Coin*> CoinsOf(const PlayingField& field, GridCoords c) {
  std::vector<Coin*> out;
  for (auto& coin : *field.StackAt(c)) out.push_back(coin.Get());
  return out;
}
// A missing or empty stack gives false, so a slot that was cleared but never refilled fails the
// check instead of passing on an empty loop.
bool OnlyOnes(const PlayingField& field, GridCoords c) {
  const CoinStack* stack = field.StackAt(c);
  if (!stack || stack->empty()) return false;
  for (auto& coin : *stack)
    if (FieldKinds::IdOf(coin->Data()) != "1") return false;
  return true;
}
}  // namespace

TEST_F(FieldTest, TapWithoutCompatibleSlotSpendsNothingButCountsTowardsTheRecount) {
  // Slots are separated by bars and each lists its coins from bottom to top. The tapped stack
  // shows an 8 and its neighbour a 2, so nothing can be pulled; the ice slot at the end holds no
  // coin.
  Make("4,8 | 2 | I1");
  int initiated = 0, performed = 0;
  Subscription a = field->TurnInitiatedEvent.Subscribe([&] { ++initiated; });
  Subscription b = field->TurnPerformed.Subscribe([&] { ++performed; });
  const std::string before = Picture();
  // The field has one ice, and this call raises the recorded amount to 2 without adding a piece.
  // Taps 1 to 4 must still read 2, and the recount on tap 5 brings it back to 1.
  field->UpdateObstacles(ObstacleType::Ice, true);  // a stale count the fifth tap repairs

  for (int tap = 1; tap <= 5; ++tap) {
    Tap(0, 0);
    EXPECT_FALSE(field->MoveActive()) << "a tap that merges nothing ends at once";
    EXPECT_EQ(field->MovesPerformed(), tap);
    EXPECT_EQ(field->ObstaclesToAmountOnField().at(ObstacleType::Ice), tap < 5 ? 2 : 1) << "tap " << tap;
    Run(0.5);
  }
  EXPECT_EQ(Picture(), before);
  EXPECT_EQ(tracker->MovesLeft(), 20);
  // A tap without a match still raises the initiated event, but not the performed one, and the
  // budget of 20 stays whole.
  EXPECT_EQ(initiated, 5);
  EXPECT_EQ(performed, 0);

  Tap(2, 0);
  EXPECT_EQ(field->MovesPerformed(), 5) << "a slot without coins is ignored before anything counts";
}

TEST_F(FieldTest, PullTakesEveryMatchingTopCoinInSearchOrderThenEvolvesThemAll) {
  // 8s need 5 to evolve: 2 on the tapped stack, 2 from each neighbour make 6. The 1 on the
  // left keeps a move on the field afterwards, so no reshuffle moves the stacks.
  Make("1 | 8,8 | 8,4,8,8 | 8,4,8,8");
  // The pointers are taken before the tap because the pull moves these coins out of their stacks
  // at once. The left list is 8,8 and the right one 8,4,8,8.
  std::vector<Coin*> left = CoinsOf(*field, {1, 0});
  std::vector<Coin*> right = CoinsOf(*field, {3, 0});
  int performed = 0;
  Subscription s = field->TurnPerformed.Subscribe([&] { ++performed; });

  Tap(2, 0);
  // The pull happens at the tap; only the flights take time.
  EXPECT_EQ(Picture(), Normalized("1 | _ | 8,4,8,8,8,8,8,8 | 8,4"));
  // Indices 0 to 3 are the tapped stack's own 8,4,8,8. The pulled coins follow at 4 to 7 and are
  // compared by pointer, since coins of equal kind could not show the order.
  std::vector<Coin*> tapped = CoinsOf(*field, {2, 0});
  EXPECT_EQ((std::vector<Coin*>{tapped[4], tapped[5], tapped[6], tapped[7]}),
            (std::vector<Coin*>{left[1], left[0], right[3], right[2]}))
      << "left neighbour first (table order), each stack from its top";
  EXPECT_EQ(performed, 1);
  EXPECT_EQ(tracker->MovesLeft(), 19) << "the move is spent when the turn starts";
  EXPECT_TRUE(field->MoveActive());

  Settle();
  std::vector<std::string> ids;
  for (Coin* coin : CoinsOf(*field, {2, 0})) ids.push_back(FieldKinds::IdOf(coin->Data()));
  EXPECT_EQ(ids, (std::vector<std::string>{"8", "4", "16"})) << "all six 8s consumed; the 8 under the 4 stays";
  EXPECT_TRUE(OnlyOnes(*field, {1, 0})) << "the emptied stack was refilled from the table";
  // The right neighbour keeps its 8,4: the 4 stops the pull from reaching the 8 below, and a stack
  // that still holds coins gets no refill.
  EXPECT_EQ(CoinsOf(*field, {3, 0}).size(), 2u);
  EXPECT_EQ(tracker->MovesLeft(), 19);
}

TEST_F(FieldTest, EvolutionNeedsExactlyNeededForEvolution) {
  struct Case {
    const char* Field;
    bool Evolves;
    const char* TopAfter;  // the tapped stack once the turn settled
    // Three 4s plus two make 5 and become one 8, while three plus one make 4 and stay as a stack
    // of four. For 2s the need is 3, so 8,2,2 with one more 2 ends as 8,4, a height of 2.
    size_t HeightAfter;
  };
  // The trailing 1 keeps a move on the field beside the refilled slot.
  for (const Case& c : {Case{"4,4,4 | 4,4 | 1", true, "8", 1}, Case{"4,4,4 | 4 | 1", false, "4", 4},
                        Case{"2 | 2,2 | 1", true, "4", 1}, Case{"8,2,2 | 2 | 1", true, "4", 2}}) {
    Make(c.Field);
    // Becomes true only if the settled event arrives and its report says coins merged, so it
    // covers a merge without evolution too. The evolved pointer then tells the two outcomes apart.
    bool settled = false;
    const CoinData* evolved = nullptr;
    Subscription s = field->TurnSettled.Subscribe([&](const PlayingField::TurnReport& r) {
      settled = r.Merged;
      evolved = r.Evolved;
    });
    Tap(0, 0);
    Settle();
    EXPECT_TRUE(settled) << c.Field;
    EXPECT_EQ(FieldKinds::IdOf(field->TopCoin({0, 0})->Data()), c.TopAfter) << c.Field;
    EXPECT_EQ(field->StackAt({0, 0})->size(), c.HeightAfter) << c.Field;
    EXPECT_EQ(evolved != nullptr, c.Evolves) << c.Field;
  }
}

TEST_F(FieldTest, EvolvedCoinShowsTheOldKindUntilTheMiddleOfItsFlip) {
  Make("2,2 | 2");
  Tap(0, 0);
  Coin* evolved = nullptr;
  // Steps single frames to catch the flip at its start. A height of 1 means the three merged 2s
  // have given way to one coin, and the clip name means its flip is running. The limit of 600
  // frames turns a flip that never comes into a failed assertion instead of an endless loop.
  for (int frame = 0; frame < 600 && !evolved; ++frame) {
    Frame();
    Coin* top = field->TopCoin({0, 0});
    if (top && field->StackAt({0, 0})->size() == 1 && top->GetParts().Animation &&
        top->GetParts().Animation->CurrentClip() == "CoinEvolution")
      evolved = top;
  }
  ASSERT_NE(evolved, nullptr) << "the evolution flip starts";
  EXPECT_EQ(FieldKinds::IdOf(evolved->Data()), "2") << "re-initialised as the kind before the evolution";
  EXPECT_EQ(evolved->DisplayedNumber(), 2);
  // Half the clip's length plus 0.05 seconds puts the clock just past the middle, where the face
  // has to have changed already.
  Run(FieldPieces::CoinClipLength("CoinEvolution") * 0.5 + 0.05);
  EXPECT_EQ(FieldKinds::IdOf(evolved->Data()), "4") << "the clip's middle swaps the face";
  Settle();
}

TEST_F(FieldTest, TapReachesTheSlotThroughTheCameraRay) {
  Make("2 | 2 | 4");
  Camera::SetScreenSize(540, 960);
  GameObject& eye = world.Create("Camera");
  // From a height of 8, a downward pitch of 53 degrees meets the ground about 6 units ahead (8 /
  // tan 53° ≈ 6.03). Starting at z = -6, the view is therefore centred near the origin.
  eye.GetTransform().SetPosition({0.f, 8.f, -6.f});
  eye.GetTransform().SetEulerAngles({53.f, 0.f, 0.f});
  Camera& camera = eye.AddComponent<Camera>();
  camera.Mode = Projection::Orthographic;
  field->SetCamera(&camera);
  Frame();

  // Projects the slot's position to the screen and presses there, so the tap has to find its way
  // back through the camera. The second frame lets the press end before the next one begins.
  auto press = [&](GridCoords c) {
    const glm::vec3 at = camera.WorldToScreenPoint(field->SlotAt(c)->GetTransform().Position());
    Input::InjectPress(at.x, at.y);
    Frame();
    Frame();  // the release
  };
  press({2, 0});
  EXPECT_EQ(field->MovesPerformed(), 1) << "the 4 has no match: counted, nothing spent";
  EXPECT_FALSE(field->MoveActive());
  press({0, 0});
  EXPECT_TRUE(field->MoveActive());
  // One coin of its own plus one pulled makes 2, short of the 3 that 2s need, so this turn merges
  // without evolving.
  EXPECT_EQ(field->StackAt({0, 0})->size(), 2u);
  press({1, 0});
  EXPECT_EQ(field->MovesPerformed(), 2) << "presses are ignored while a turn runs";
  Settle();

  field->UpdateControls(true);
  press({0, 0});
  EXPECT_EQ(field->MovesPerformed(), 2) << "locked controls ignore presses";
  // From here both owners hold a lock. Releasing the default one must not free the controls while
  // Settings still holds its own.
  field->UpdateControls(true, ControlsLock::Settings);
  field->UpdateControls(false);
  press({0, 0});
  EXPECT_EQ(field->MovesPerformed(), 2) << "one owner's release leaves the other's lock in place";
  // The last lock is released before the freeze, so only the freeze can be what stops the next
  // press.
  field->UpdateControls(false, ControlsLock::Settings);
  field->FreezeField(true);
  press({0, 0});
  EXPECT_EQ(field->MovesPerformed(), 2) << "a frozen field ignores presses";
}

TEST_F(FieldTest, DestroyingTheFieldMidTurnEndsTheTurnQuietly) {
  // With a budget of 1 the tap spends the last move, so a turn that ran to its end would have to
  // report a loss.
  tracker->InitForLevel(1, true, false);
  int noMovesLeft = 0;
  Subscription s = tracker->NoMovesLeftEvent.Subscribe([&] { ++noMovesLeft; });
  Make("2,2 | 2 | 4");
  Tap(0, 0);
  Run(0.3);  // mid-flight
  ASSERT_TRUE(field->MoveActive());
  world.Destroy(&field->Owner());
  // Runs well past the length of a turn, so a wait that outlived the field would have come due by
  // now. The move spent at the tap stays spent.
  Run(5.0);
  EXPECT_EQ(tracker->MovesLeft(), 0);
  EXPECT_EQ(noMovesLeft, 0) << "the turn never finished, so the loss is never decided";
  EXPECT_EQ(Scheduler::Get().PendingCount(), 0u) << "no wait of the turn is left behind";
}

TEST_F(FieldTest, LastMoveFinishesOnlyAfterTheFieldSettled) {
  tracker->InitForLevel(1, true, false);
  int noMovesLeft = 0;
  Subscription s = tracker->NoMovesLeftEvent.Subscribe([&] { ++noMovesLeft; });
  Make("2 | 2 | 4");
  Tap(0, 0);
  // The budget is already used up here, but the turn is still running, so the loss must wait.
  Run(0.2);
  EXPECT_EQ(noMovesLeft, 0);
  Settle();
  EXPECT_EQ(noMovesLeft, 1);
}

TEST_F(FieldTest, LastMoveThatMeetsTheLastGoalWinsThoughItsTrailLandsAfterTheRefill) {
  // The evolution's trail starts in the middle of the flip; the crystal's at the end of the
  // refill pass it escapes in. Both fields keep a move afterwards, so no reshuffle delays
  // the end of the move.
  LevelGoal evolution;
  evolution.Type = GoalType::Evolution;
  evolution.EvolutionTarget = FieldKinds::Get("4");
  evolution.CoinAmount = 1;
  LevelGoal crystal;
  crystal.Type = GoalType::UniqueCoinDestruction;
  crystal.UniqueCoinTarget = FieldKinds::Get("C");
  crystal.UniqueCoinAmount = 1;
  struct Case {
    const char* Field;
    GridCoords Tap;
    LevelGoal Goal;
  };
  // In the first field, two 2s and one pulled 2 make the 3 needed for the wanted 4. In the second,
  // the tap joins the two 2s and the C escapes during the refill. Either way the only move is gone
  // before the goal is met.
  for (const Case& c : {Case{"2,2 | 2 | 1 | 1", {0, 0}, evolution}, Case{"C 4 / 2 2", {1, 0}, crystal}}) {
    tracker->InitForLevel(1, true, false);
    Make(c.Field);
    Goals({c.Goal});
    // Created anew for each case, so its list of finishes starts empty and the check below sees
    // this case alone.
    test::LevelHostStub host;
    host.Runs = level;
    Tap(c.Tap.x, c.Tap.y);
    Settle();
    Run(2.0);
    // Exactly one entry, and a win: a loss decided before the trail landed would add a false to
    // the list.
    EXPECT_EQ(host.Wins(), std::vector<bool>{true}) << c.Field;
    EXPECT_EQ(tracker->MovesLeft(), 0);
  }
}

TEST_F(FieldTest, AtTwiceThePresentationSpeedATurnSettlesInAboutHalfTheGameTime) {
  // The same evolving turn on a fresh field, at 1x and at 2x; the game clock runs on as ever.
  auto settleTime = [&](float speed) {
    Time::SetPresentationSpeed(speed);
    // The first call finds no field and skips this. The second removes the field of the first run,
    // and the frame after it passes before a new one is made.
    if (field) world.Destroy(&field->Owner());
    Frame();
    Make("2,2 | 2 | 4 | 1");
    const double start = Time::GameTime();
    Tap(0, 0);
    EXPECT_TRUE(field->MoveActive());
    Settle();
    return Time::GameTime() - start;
  };
  const double normal = settleTime(1.f), doubled = settleTime(2.f);
  // The speed is global and would carry over into later tests.
  Time::SetPresentationSpeed(1.f);
  // Also keeps the ratio below meaningful, since it divides by this time. The tolerance accepts
  // ratios from 0.42 to 0.58.
  EXPECT_GT(normal, 0.5) << "the turn has something to watch";
  EXPECT_NEAR(doubled / normal, 0.5, 0.08);
}
