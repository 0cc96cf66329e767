// The slot and coin pieces: obstacle healths and their presentation lengths, coin identity.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.hpp"
#include "engine/render/TextMesh.hpp"
#include "game/content/GameplaySettings.hpp"
#include "game/content/JuiceSettings.hpp"
#include "game/field/BarrelObstacle.hpp"
#include "game/audio/SoundRecorder.hpp"
#include "game/field/FieldFeedback.hpp"
#include "game/field/CoinLook.hpp"
#include "game/field/FieldJuice.hpp"
#include "game/field/StackCountBadge.hpp"
#include "tests/game/field/FieldFixture.hpp"

using namespace mf;
using mf::testing::FieldKinds;
using mf::testing::FieldTest;

namespace {
// Puts loose slots and coins into the fixture's world, each under a parent object of its own, so a
// test can build several side by side. Hits on a slot answer with a length in seconds, which the
// tests compare with the settings and then play out with Run or Frame.
class PiecesTest : public FieldTest {
protected:
  // A count above zero also raises the matching flag: Slot(3, 0, false) is iced with three stages
  // and has no lock. Every slot claims the coordinates (0, 0).
  FieldSlot& Slot(int ice, int lock, bool barrel) {
    Cell cell;
    cell.CoveredInIce = ice > 0;
    cell.IceStages = ice;
    cell.Locked = lock > 0;
    cell.AmountForUnlock = lock;
    cell.HasBarrel = barrel;
    GameObject& container = world.Create("Container");
    FieldSlot& slot = *FieldPieces::CreateSlot(container.GetTransform(), cell, glm::vec3(0.f), "Slot");
    slot.Initialize({0, 0});
    slot.Show();
    return slot;
  }
  Coin& MakeCoin(const std::string& id) {
    GameObject& holder = world.Create("Holder");
    Coin& coin = *FieldPieces::CreateCoin(holder, FieldKinds::Get(id));
    coin.Initialize(FieldKinds::Get(id));
    return coin;
  }
  // A missing part counts as hidden, so a check for false cannot tell a part that was switched off
  // from one never built.
  static bool Shown(const ObjectRef<GameObject>& part) { return part && part->ActiveSelf(); }
};
}  // namespace

// Hits 1 and 2 leave health 2 and 1, return 0 and swap the visible piece. Hit 3 returns the bounce
// length and clears the flag, while the piece and the sound follow later.
TEST_F(PiecesTest, IceLosesOneStagePerHitAndBreaksAfterItsBounce) {
  SoundRecorder sounds;
  FieldSlot& slot = Slot(3, 0, false);
  const auto& stages = slot.GetParts().IcePieces;
  ASSERT_EQ(stages.size(), 3u);
  EXPECT_TRUE(Shown(stages[0]));
  for (int hit = 1; hit <= 2; ++hit) {
    EXPECT_FLOAT_EQ(slot.DamageIce(), 0.f);
    EXPECT_TRUE(slot.CoveredInIce());
    EXPECT_EQ(slot.IceHealth(), 3 - hit);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(stages[static_cast<size_t>(i)]), i == hit) << "hit " << hit;
  }
  // Read before the last hit, so that the time of the sound can be measured from the start of the
  // bounce.
  const double now = Time::GameTime();
  const float bounce = slot.DamageIce();
  EXPECT_FLOAT_EQ(bounce, FieldJuice().Ice().IceBounceBeforeDeathDuration());
  EXPECT_FALSE(slot.CoveredInIce()) << "the flag clears at once, before any presentation";
  EXPECT_TRUE(Shown(stages[2])) << "the last stage bounces away";
  Run(bounce + 0.05);
  EXPECT_FALSE(Shown(stages[2]));
  ASSERT_EQ(sounds.Count(FieldJuice().InteractionSounds().BreakIceSound()), 1u);
  EXPECT_GE(sounds.Plays.back().GameTime, now + bounce - 1e-6) << "the break sounds at the end of the bounce";
  EXPECT_FLOAT_EQ(slot.DamageIce(), 0.f) << "no ice left: nothing happens";
}

TEST_F(PiecesTest, LockCountsDownByTheClampedDamage) {
  const auto& lock = FieldJuice().Lock();
  struct Case {
    int Health, Damage, Left;
    float Length;
  };
  // The curve is read at the damage that lands, not the damage asked for. Health 4 hit for 10
  // loses 4: the curve at 4 plus the bounce. Health 5 hit for 2 keeps 3: the curve at 2 alone, as
  // the lock survives.
  for (const Case& c :
       {Case{4, 10, 0, lock.LockHealthUpdateDurationCurve().Evaluate(4) + lock.LockBounceBeforeDeathDuration()},
        Case{5, 2, 3, lock.LockHealthUpdateDurationCurve().Evaluate(2)}}) {
    FieldSlot& slot = Slot(0, c.Health, false);
    TextMesh& label = *slot.GetParts().LockText;
    EXPECT_EQ(label.Text(), std::to_string(c.Health));
    EXPECT_FLOAT_EQ(slot.DamageLock(c.Damage), c.Length);
    EXPECT_EQ(slot.LockHealth(), c.Left);
    EXPECT_EQ(slot.Locked(), c.Left > 0);
    // Collects each new text in turn, starting with the one shown right after the hit. Health 5
    // with damage 2 must give 5, 4, 3, so a count that skips a number fails.
    std::vector<std::string> shown{label.Text()};
    for (int frame = 0; frame < 90; ++frame) {
      Frame();
      if (label.Text() != shown.back()) shown.push_back(label.Text());
    }
    std::vector<std::string> expected;
    for (int v = c.Health; v >= c.Left; --v) expected.push_back(std::to_string(v));
    EXPECT_EQ(shown, expected) << "the label shows the integer part while it counts down";
    EXPECT_EQ(Shown(slot.GetParts().LockContent), c.Left > 0);
  }
}

TEST_F(PiecesTest, DamageWithoutThatObstacleChangesNothingAndCollidersFollowTheStack) {
  FieldSlot& slot = Slot(0, 0, false);
  EXPECT_FLOAT_EQ(slot.DamageIce(), 0.f);
  EXPECT_FLOAT_EQ(slot.DamageLock(3), 0.f);
  EXPECT_FLOAT_EQ(slot.DamageBarrel(), 0.f);
  EXPECT_FALSE(slot.IsBlocked());
  // The expected heights fit max(1, coins - 1): 0 and 2 coins both give 1, and 5 coins give 4.
  for (auto [coins, height] : {std::pair{0, 1.f}, {2, 1.f}, {5, 4.f}}) {
    slot.UpdateWithNewContent(coins);
    EXPECT_FLOAT_EQ(slot.ColliderHeight(), height) << coins << " coins";
  }

  FieldSlot& barrel = Slot(0, 0, true);
  const float length = barrel.DamageBarrel();
  EXPECT_FLOAT_EQ(length, barrel.GetParts().Barrel->DestroyLength());
  EXPECT_GT(length, 0.f);
  EXPECT_FALSE(barrel.HasBarrel()) << "one hit, at once";
  GameObject& bare = world.Create("Bare");
  EXPECT_FLOAT_EQ(bare.AddComponent<BarrelObstacle>().DestroyLength(), 0.f) << "no dying clip: the barrel goes at once";
}

TEST_F(PiecesTest, CoinsTakeTheirLookHealthAndNumberFromTheirKind) {
  Coin& plain = MakeCoin("4");
  EXPECT_FALSE(plain.Damage());
  EXPECT_EQ(plain.DisplayedNumber(), 4);
  EXPECT_TRUE(plain.GetParts().Text->Enabled());
  EXPECT_TRUE(Shown(plain.GetParts().Body));

  Coin& crystal = MakeCoin("C");
  EXPECT_FALSE(crystal.Damage());
  EXPECT_FALSE(crystal.GetParts().Text->Enabled()) << "only ordinary coins show a number";
  EXPECT_FALSE(Shown(crystal.GetParts().Body));
  EXPECT_GT(crystal.EscapableDestroyAnimationLength(), 0.f);

  Coin& wood = MakeCoin("W");
  EXPECT_TRUE(wood.Damage()) << "health 1: the first hit destroys it";
  const CoinData& wooden = ContentDatabase::Instance().Coin("Wooden Coin");
  Coin& strong = *FieldPieces::CreateCoin(world.Create("Holder"), &wooden);
  strong.Initialize(&wooden);
  EXPECT_EQ(strong.CurrentHealth(), wooden.Health());
  for (int hit = 1; hit < wooden.Health(); ++hit) EXPECT_FALSE(strong.Damage());
  EXPECT_TRUE(strong.Damage());

  const int increment = SettingsFacade::Instance()->GameplaySettings().CoinIncrementEachLoop();
  // LoopCycle is static and so shared by all coins. It is raised before the coin is made, giving 4
  // plus one increment, and must go back to 0 or coins made later would be numbered for the wrong
  // loop.
  Coin::LoopCycle = 1;
  Coin& looped = MakeCoin("4");
  EXPECT_EQ(looped.DisplayedNumber(), 4 + increment);
  EXPECT_EQ(looped.GetParts().Text->Text(), std::to_string(4 + increment));
  EXPECT_EQ(looped.Data()->Denomination(), 4) << "rules keep the stored denomination";
  Coin::LoopCycle = 0;

  Coin::Clips single = plain.GetClips();
  single.Tap = {"CoinTap"};
  plain.SetClips(single);
  EXPECT_FLOAT_EQ(plain.ReactOnTap(), FieldPieces::CoinClipLength("CoinTap"));
  plain.OnMiddleFlip();  // nothing stored: nothing happens
  int flips = 0;
  const float length = plain.AnimateCoinEvolution([&] { ++flips; });
  EXPECT_FLOAT_EQ(length, FieldPieces::CoinClipLength("CoinEvolution"));
  // Stops 0.05 s short of the middle, and the next Run ends 0.05 s beyond it: a clip of 1 s is
  // checked at 0.45 s and 0.55 s.
  Run(length * 0.5 - 0.05);
  EXPECT_EQ(flips, 0);
  Run(0.1);
  EXPECT_EQ(flips, 1) << "the clip calls OnMiddleFlip at its middle";
}

TEST_F(PiecesTest, NeighboursInTheChainNeverShareAnOutline) {
  const CoinData* kind = &ContentDatabase::Instance().Coin("Coin 1");
  int steps = 0;
  // Ends at a kind that evolves into nothing or into itself; without the second condition such a
  // kind would loop forever.
  for (; kind->EvolveTo() && kind->EvolveTo() != kind; kind = kind->EvolveTo(), ++steps) {
    SCOPED_TRACE(kind->Denomination());
    EXPECT_NE(CoinLook::OutlineFor(kind), CoinLook::OutlineFor(kind->EvolveTo()));
    // Made as a 4 and then initialized again with the chain's kind, so the body mesh has to follow
    // Initialize and cannot be left over from creation.
    Coin& coin = MakeCoin("4");
    coin.Initialize(kind);
    EXPECT_EQ(coin.GetParts().Body->GetComponent<MeshRenderer>()->GetMesh(),
              CoinLook::BodyMesh(CoinLook::OutlineFor(kind)))
        << "the body wears its kind's outline";
  }
  EXPECT_GE(steps, 2);
  EXPECT_EQ(CoinLook::OutlineFor(&ContentDatabase::Instance().Coin("Wooden Coin")), CoinOutline::Round);
}

TEST_F(PiecesTest, HitCountsStandOnABadgeOfTheirOwn) {
  Coin& wood = MakeCoin("W2");
  EXPECT_TRUE(Shown(wood.GetParts().HealthBadge));
  EXPECT_EQ(wood.GetParts().HealthText->Text(), "2");
  EXPECT_FALSE(wood.GetParts().Text->Enabled()) << "no coin number on a breakable coin";
  wood.Damage();
  EXPECT_EQ(wood.GetParts().HealthText->Text(), "1");
  EXPECT_TRUE(wood.Damage());
  EXPECT_FALSE(Shown(wood.GetParts().HealthBadge)) << "a broken coin shows no count";
  EXPECT_FALSE(Shown(MakeCoin("4").GetParts().HealthBadge));
}

TEST_F(PiecesTest, AStackShowsHowManyOfItsTopKindItHoldsWhileTheFieldRests) {
  // Stacks are written bottom first. The 2s on top of slots 0 and 1 are neighbours, which lets the
  // later tap on slot 0 start a move.
  Make("1,2,2 | 2 | 4 | W,2,2,2 | 1,W");
  Frame();
  // Gives the empty string both when the slot has no badge object and when the badge is inactive.
  auto badge = [&](int x) -> std::string {
    GameObject* pill = nullptr;
    for (Transform* child : field->SlotAt({x, 0})->GetTransform().Children())
      if (child->Owner().Name() == "StackCount") pill = &child->Owner();
    if (!pill || !pill->ActiveSelf()) return "";
    return pill->GetComponentInChildren<TextMesh>()->Text();
  };
  EXPECT_EQ(badge(0), "x2");
  EXPECT_EQ(badge(1), "") << "a single coin needs no count";
  EXPECT_EQ(badge(3), "x3") << "only the run on top counts";
  EXPECT_EQ(badge(4), "") << "a breakable coin on top is not counted";
  Tap(0, 0);
  ASSERT_TRUE(field->MoveActive());
  Frame();
  EXPECT_EQ(badge(0), "") << "hidden while coins move";
  Settle();
  Frame();
  // What the slot holds after merge and refill is not fixed here, so the expectation is worked out
  // from the field: a run of 3 reads x3, a run of 1 shows nothing.
  const int run = StackCountBadge::TopRun(*field, *field->SlotAt({0, 0}));
  EXPECT_EQ(badge(0), run >= 2 ? "x" + std::to_string(run) : "") << "back once the field rests";
}
