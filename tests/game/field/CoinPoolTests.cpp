// Spare coin pieces: a piece back from a use is the piece its builder made, and nothing of
// the use (data, pose, clips, tweens, delayed calls, listeners, hung-on objects) reaches the next.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/anim/ClipPlayer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/field/CoinPool.hpp"
#include "tests/game/field/FieldFixture.hpp"

using namespace mf;
using mf::testing::FieldKinds;
using mf::testing::FieldTest;

namespace {

// Everything a player could see of a piece, and what its parts are doing, as one text.
void Describe(const GameObject& go, std::ostringstream& out) {
  // Writes the object, its components and then its children depth first, so an added, lost or
  // reordered part changes the text. Meshes and materials appear as addresses: two texts match
  // only if both pieces share the same assets, and only within one run. Numbers have the stream's
  // default six digits, which hides tiny rounding differences.
  const Transform& t = go.GetTransform();
  const glm::vec3 p = t.LocalPosition(), s = t.LocalScale();
  const glm::quat r = t.LocalRotation();
  out << go.Name() << (go.ActiveSelf() ? " on" : " off") << " p" << p.x << ',' << p.y << ',' << p.z << " r" << r.w
      << ',' << r.x << ',' << r.y << ',' << r.z << " s" << s.x << ',' << s.y << ',' << s.z << '\n';
  for (const auto& c : go.Components()) {
    out << "  " << (c->Enabled() ? "enabled" : "disabled");
    if (const auto* m = dynamic_cast<const MeshRenderer*>(c.get()))
      out << " mesh " << m->GetMesh().get() << " material " << m->GetMaterial().get() << " tint " << m->Tint.a
          << " opacity " << m->Opacity();
    if (const auto* text = dynamic_cast<const TextMesh*>(c.get()))
      out << " text '" << text->Text() << "' size " << text->GetSize() << " colour " << text->Color.r << ','
          << text->Color.g << " opacity " << text->Opacity();
    if (const auto* clips = dynamic_cast<const ClipPlayer*>(c.get()))
      out << " clip '" << clips->CurrentClip() << "' playing " << clips->IsPlaying();
    out << '\n';
  }
  for (const Transform* child : t.Children()) Describe(child->Owner(), out);
}

// Starts at the coin's own object and uses local poses, so the slot it stands in does not show and
// coins in different slots can be compared.
std::string LookOf(const Coin& coin) {
  std::ostringstream out;
  Describe(coin.Owner(), out);
  return out.str();
}

class CoinPoolTest : public FieldTest {
protected:
  void SetUp() override {
    FieldTest::SetUp();
    GameObject& spares = world.Create("Spares");
    spares.SetActive(false);
    pool = &spares.AddComponent<CoinPool>();
  }
  GameObject& SlotAt(glm::vec3 position) {
    GameObject& slot = world.Create("Slot");
    slot.GetTransform().SetPosition(position);
    return slot;
  }
  // Points to the component on the Spares object and does not own it.
  CoinPool* pool = nullptr;
};

}  // namespace

TEST_F(CoinPoolTest, AReusedPieceLooksAndBehavesLikeANewOne) {
  GameObject& first = SlotAt({1.f, 0.f, 2.f});
  Coin* coin = pool->Take(first, FieldKinds::Get("W2"));
  ASSERT_NE(coin, nullptr);
  // Taken before Initialize, so this is the bare piece as its builder leaves it, the state a
  // reused one must return to.
  const std::string built = LookOf(*coin);

  // One use that leaves a mark on everything it can.
  coin->Initialize(FieldKinds::Get("W2"));
  coin->Damage();
  int flips = 0, late = 0, heard = 0;
  coin->AnimateCoinEvolution([&] { ++flips; });
  // The subscription is held until the test ends, so later silence cannot come from its going out
  // of scope.
  Subscription listening = coin->GetParts().Animation->EventFired.Subscribe([&](const std::string&) { ++heard; });
  coin->Invoke("late", 0.5f, [&] { ++late; });
  GameObject& visual = *coin->GetParts().Visual;
  Tweens::LocalMove(visual.GetTransform(), {0.f, 3.f, 0.f}, 1.f);
  ObjectRef<GameObject> stray = &world.Create("Stray", &visual.GetTransform());
  Frame();
  // If the use had left no visible mark, the later comparisons with `built` would prove nothing.
  ASSERT_NE(LookOf(*coin), built);

  const ObjectRef<Coin> handle = coin;
  const ObjectRef<GameObject> partHandle = &visual;
  CoinPool::Release(*coin);
  EXPECT_TRUE(handle) << "the coin goes at the end of the frame, as a destroyed one";
  Frame();
  EXPECT_FALSE(handle) << "handles of the last use read the coin as gone";
  EXPECT_FALSE(partHandle);
  EXPECT_FALSE(stray) << "what was hung under the piece went with its use";
  EXPECT_EQ(pool->SpareCount(), 1u);

  GameObject& second = SlotAt({-2.f, 0.f, 1.f});
  // The spare was built for W2 and is now asked for as kind 1: one spare serves different kinds.
  Coin* again = pool->Take(second, FieldKinds::Get("1"));
  ASSERT_EQ(again, coin) << "the spare is taken";
  EXPECT_EQ(pool->SpareCount(), 0u);
  EXPECT_EQ(again->Owner().Parent(), &second);
  EXPECT_LT(glm::length(again->GetTransform().Position() - second.GetTransform().Position()), 1e-5f);
  // Take hands out a piece without data or health; it gets its kind from Initialize.
  EXPECT_EQ(again->Data(), nullptr);
  EXPECT_EQ(again->CurrentHealth(), 0);
  EXPECT_EQ(LookOf(*again), built);
  // Longer than the 0.5 s delayed call and the 1 s move, so either would have shown by now had it
  // survived the release.
  Run(1.2);
  EXPECT_EQ(LookOf(*again), built) << "the old use's tween and clip are dead";
  EXPECT_EQ(flips + late + heard, 0) << "nor did its flip action, delayed call or listener run";

  // The same steps on the reused piece and on a new one show the same.
  Coin* fresh = pool->Take(first, FieldKinds::Get("C"));
  // The pool was empty, so this piece is newly built. Were it the same one, the comparisons below
  // would compare it with itself.
  ASSERT_NE(fresh, again);
  // Both pieces take on the kinds one after another without a release in between, so the change
  // from one kind to the next is compared as well.
  for (const char* kind : {"C", "W", "4"}) {
    SCOPED_TRACE(kind);
    int middles = 0;
    for (Coin* c : {again, fresh}) {
      c->Initialize(FieldKinds::Get(kind));
      c->AnimateCoinEvolution([&] { ++middles; });
    }
    EXPECT_EQ(LookOf(*again), LookOf(*fresh));
    EXPECT_FLOAT_EQ(again->EscapableDestroyAnimationLength(), fresh->EscapableDestroyAnimationLength());
    if (FieldKinds::Get(kind)->Type() == CoinType::Escapable)
      EXPECT_GT(again->EscapableDestroyAnimationLength(), 0.f) << "the crystal's animator is found again";
    Run(0.35);
    // One call from each of the two coins, which share the counter.
    EXPECT_EQ(middles, 2) << "each flip turns its face half-way";
    EXPECT_EQ(LookOf(*again), LookOf(*fresh));
    Run(0.5);
  }
}

TEST_F(CoinPoolTest, PiecesThatCannotBeTrustedAreDestroyedInstead) {
  GameObject& slot = SlotAt({0.f, 0.f, 0.f});
  struct Case {
    const char* Name;
    bool FromPool;
    bool LosePart;
  };
  // Release is static and gets only the coin, so it has to find out by itself whether a pool made
  // the piece and whether its parts are still there.
  for (const Case& c : {Case{"made without the pool", false, false}, Case{"a built part is gone", true, true}}) {
    SCOPED_TRACE(c.Name);
    Coin* coin = c.FromPool ? pool->Take(slot, FieldKinds::Get("1")) : FieldPieces::CreateCoin(slot, FieldKinds::Get("1"));
    ASSERT_NE(coin, nullptr);
    if (c.LosePart) {
      world.Destroy(coin->GetParts().Body.Get());
      // The frame completes the destruction, so the body is really gone before the piece is
      // released.
      Frame();
    }
    const ObjectRef<Coin> handle = coin;
    CoinPool::Release(*coin);
    Frame();
    Frame();
    EXPECT_FALSE(handle);
    EXPECT_EQ(pool->SpareCount(), 0u);
    // The piece must leave the slot as well as stay out of the pool; the next case uses the same
    // slot.
    EXPECT_EQ(slot.GetTransform().ChildCount(), 0);
  }
}
