/*
 * Checks how an effect record becomes particle emitters in a world. The fixture puts one made-up
 * record into a content database; the tests build or spawn it and read the settings back from the
 * emitters. Spawned effects also depend on the clock and the scheduler, which the last test steps
 * by hand until the effect has removed itself.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/EngineContext.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scheduler.hpp"
#include "game/common/EffectFactory.hpp"
#include "game/common/ParticleSystemsCollection.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/content/EffectData.hpp"

using namespace mf;

namespace {

class EffectTest : public ::testing::Test {
protected:
  EffectTest() : _db(Resources::Root()) {
    EngineContext::Reset();
    // The innermost pair makes an object and the braces around it an array of one, so the effect
    // is a root emitter with one child that sets nothing but its burst.
    _db.AddDocument("effects/Sparks", {{"StartDelay", 0.1},
                                       {"Duration", 0.2},
                                       {"Burst", 5},
                                       {"Rate", 10},
                                       {"Lifetime", {0.3, 0.5}},
                                       {"Spread", 40},
                                       {"Gravity", 9.81},
                                       {"StartColor", {1, 0.5, 0, 1}},
                                       {"Children", {{{"Burst", 2}}}}});
  }
  ~EffectTest() override { EngineContext::Reset(); }
  World _world;
  ContentDatabase _db;
};

}  // namespace

TEST_F(EffectTest, BuildsOneEmitterPerRecordWithItsSettings) {
  const EffectData& sparks = _db.Effect("Sparks");
  GameObject& root = _world.Create("Fx");
  auto& collection = EffectFactory::Build(root, sparks, false);

  ParticleSystem* parent = collection.ParentSystem();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent, root.GetComponent<ParticleSystem>());
  EXPECT_FLOAT_EQ(parent->StartDelay, 0.1f);
  EXPECT_FLOAT_EQ(parent->StartLifetime.Max, 0.5f);
  // The record gives gravity as an acceleration and the emitter takes a multiple of 9.81, so 9.81
  // becomes 1.
  EXPECT_FLOAT_EQ(parent->GravityModifier, 1.f);
  EXPECT_FLOAT_EQ(parent->ConeAngle, 40.f);
  EXPECT_EQ(parent->Shape, ParticleShape::Cone);
  ASSERT_EQ(parent->Bursts.size(), 1u);
  EXPECT_EQ(parent->Bursts[0].Count, 5);
  EXPECT_EQ(parent->StartColor, glm::vec4(1, 0.5f, 0, 1));
  ASSERT_EQ(collection.Systems().size(), 2u);
  EXPECT_EQ(root.GetTransform().ChildCount(), 1);

  // Play starts the children with the parent; SetDelay reaches every emitter.
  collection.SetDelay(0.7f);
  collection.Play();
  for (auto& system : collection.Systems()) {
    EXPECT_TRUE(system->IsPlaying());
    // SetDelay replaces the delay: the root shows 0.7, not 0.7 on top of its record's 0.1.
    EXPECT_FLOAT_EQ(system->StartDelay, 0.7f);
  }
}

TEST_F(EffectTest, CollectionSkipsEmittersThatAreGone) {
  ParticleSystemsCollection empty;
  empty.Play();  // no parent: nothing happens
  GameObject& root = _world.Create("Fx");
  auto& collection = EffectFactory::Build(root, _db.Effect("Sparks"), false);
  // Destroys just the component; the child object stays, and the collection has to cope with an
  // emitter it was built with being gone.
  _world.Destroy(root.GetTransform().GetChild(0)->Owner().GetComponent<ParticleSystem>());
  _world.FlushDestroyed();
  collection.SetDelay(0.3f);
  EXPECT_FLOAT_EQ(collection.ParentSystem()->StartDelay, 0.3f);
}

TEST_F(EffectTest, SpawnedEffectRemovesItselfWhenOver) {
  const EffectData& sparks = _db.Effect("Sparks");
  GameObject& parent = _world.Create("Field");
  GameObject* fx = EffectFactory::Spawn(&sparks, {1, 2, 3}, &parent.GetTransform(), 0.5f);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->GetTransform().Position(), glm::vec3(1, 2, 3));
  // Spawn adds its delay to the record's own: 0.5 + 0.1 = 0.6.
  EXPECT_FLOAT_EQ(fx->GetComponent<ParticleSystem>()->StartDelay, 0.6f);
  EXPECT_EQ(EffectFactory::Spawn(nullptr, {}, nullptr), nullptr);

  // The handle turns false once the object is destroyed, while fx itself would be left dangling.
  ObjectRef<GameObject> handle(fx);
  float total = 0.5f + sparks.TotalDuration();
  // The extra 0.1 s allows two more frames. In each one the clock moves first, then the scheduler
  // runs what has come due, then the flush removes what that destroyed.
  for (float t = 0; t < total + 0.1f; t += 0.05f) {
    Time::Advance(0.05);
    Scheduler::Get().Step();
    _world.FlushDestroyed();
  }
  EXPECT_FALSE(handle);
}
