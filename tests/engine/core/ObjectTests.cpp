/*
 * Tests the life of game objects and components in a World: callback order, deferred destruction,
 * references, transforms, activation, scenes and recycling. Probe components write their callbacks
 * to one shared log, which tests compare with the exact sequence expected. Frame runs the phases
 * of a frame in order and flushes destroyed objects last, so much of what is checked depends on
 * whether it is read before or after that flush. The transform and activation tests instead apply
 * a series of changes and compare the state the engine keeps with one worked out afresh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "engine/time/Scheduler.hpp"

using namespace mf;

namespace {
// One log for all probes, so the order between objects shows too. SetUp empties it, as it outlives
// each test.
std::vector<std::string> g_log;

// Logs each callback as its tag and the callback's name, for example "p.Awake".
struct Probe : Component {
  explicit Probe(std::string tag) : Tag(std::move(tag)) {}
  std::string Tag;
  void Awake() override { g_log.push_back(Tag + ".Awake"); }
  void OnEnable() override { g_log.push_back(Tag + ".OnEnable"); }
  void OnDisable() override { g_log.push_back(Tag + ".OnDisable"); }
  void Start() override { g_log.push_back(Tag + ".Start"); }
  void Update() override { g_log.push_back(Tag + ".Update"); }
  void LateUpdate() override { g_log.push_back(Tag + ".LateUpdate"); }
  void OnDestroy() override { g_log.push_back(Tag + ".OnDestroy"); }
};

// Overrides no callback, for tests that need a component which leaves no trace in the log.
struct Quiet : Component {};

// Starts come before updates, so a component's first Update follows its Start. The flush comes
// last, so an object destroyed before or during the frame is still there until the frame ends.
void Frame(World& w) {
  w.RunStarts();
  w.RunUpdates();
  w.RunLateUpdates();
  w.FlushDestroyed();
}

bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }
}  // namespace

class ObjectTest : public ::testing::Test {
protected:
  void SetUp() override { g_log.clear(); }
  World world;
};

TEST_F(ObjectTest, LifecycleOrder) {
  auto& go = world.Create("a");
  go.AddComponent<Probe>("p");
  // On an active object both run inside AddComponent; Start waits for the frame.
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  g_log.clear();
  Frame(world);
  Frame(world);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate", "p.Update", "p.LateUpdate"}));
  g_log.clear();
  world.Destroy(&go);
  EXPECT_TRUE(g_log.empty()) << "destruction waits for the end of the frame";
  Frame(world);
  // The object was marked before this frame, yet still gets its updates, and only the flush
  // disables and destroys it.
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(ObjectTest, InactiveObjectAwakesOnFirstActivation) {
  auto& parent = world.Create("parent");
  // Switched off before the child exists, so adding the probe must not wake it even though the
  // child's own flag is on.
  parent.SetActive(false);
  auto& child = world.Create("child", &parent.GetTransform());
  child.AddComponent<Probe>("c");
  EXPECT_TRUE(g_log.empty());
  Frame(world);
  EXPECT_TRUE(g_log.empty());
  parent.SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  parent.SetActive(false);
  parent.SetActive(true);
  // The second activation brings OnEnable but no second Awake.
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(ObjectTest, RefReadsAbsentAfterDestroyWithChildren) {
  auto& parent = world.Create("parent");
  auto& child = world.Create("child", &parent.GetTransform());
  auto& probe = child.AddComponent<Quiet>();
  ObjectRef<GameObject> refParent = &parent;
  ObjectRef<Quiet> refProbe = &probe;
  // Only the parent is named; its child and the child's component must go with it.
  world.Destroy(&parent);
  EXPECT_TRUE(refParent) << "still there until the end of the frame";
  world.FlushDestroyed();
  EXPECT_FALSE(refParent);
  EXPECT_FALSE(refProbe);
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(ObjectTest, ReparentKeepsWorldPose) {
  auto& a = world.Create("a");
  a.GetTransform().SetPosition({10, 0, 0});
  a.GetTransform().SetLocalScale({2, 2, 2});
  a.GetTransform().SetLocalEulerAngles({0, 90, 0});
  auto& b = world.Create("b");
  b.GetTransform().SetPosition({1, 2, 3});
  // By default the move keeps the world pose, so the local one has to absorb the new parent's
  // offset, turn and scale: b's local scale becomes 0.5 to cancel the parent's 2.
  b.GetTransform().SetParent(&a.GetTransform());
  EXPECT_TRUE(Near(b.GetTransform().Position(), {1, 2, 3}));
  EXPECT_TRUE(Near(b.GetTransform().LossyScale(), {1, 1, 1}));
  b.GetTransform().SetParent(nullptr);
  EXPECT_TRUE(Near(b.GetTransform().Position(), {1, 2, 3}));
}

TEST_F(ObjectTest, RememberedWorldPoseFollowsEveryChange) {
  GameObject& a = world.Create("a");
  GameObject& b = world.Create("b", &a.GetTransform());
  GameObject& c = world.Create("c", &b.GetTransform());
  GameObject& other = world.Create("other");
  other.GetTransform().SetLocalPosition({-4, 1, 0});
  b.GetTransform().SetLocalPosition({0, 1, 0});
  c.GetTransform().SetLocalPosition({0.5f, 0, 2});
  // The world pose composed afresh from the local ones, for comparison with what is kept.
  std::function<glm::mat4(const Transform&)> composed = [&](const Transform& t) {
    // Multiplies up the chain to the root without using any remembered matrix. It is a
    // std::function because a lambda held in auto could not call itself by name.
    return t.Parent() ? composed(*t.Parent()) * t.LocalMatrix() : t.LocalMatrix();
  };
  auto nearMatrix = [](const glm::mat4& x, const glm::mat4& y) {
    for (int i = 0; i < 4; ++i)
      if (!glm::all(glm::epsilonEqual(x[i], y[i], 1e-4f))) return false;
    return true;
  };
  struct Step {
    const char* What;
    std::function<void()> Do;
  };
  // The steps build on each other: each one starts from the hierarchy and poses the one before
  // left, so changing their order changes what is tested.
  const Step steps[] = {
      {"move the root", [&] { a.GetTransform().SetLocalPosition({3, 0, 0}); }},
      {"turn the middle", [&] { b.GetTransform().SetLocalEulerAngles({0, 90, 0}); }},
      {"scale the root after only the middle was read",
       [&] {
         (void)b.GetTransform().Position();
         // x and z are scaled alike, so turns about y below this object cause no shear. With
         // shear, the rotation and scale could not be read from the matrix columns as the checks
         // below do.
         a.GetTransform().SetLocalScale({2, 1, 2});
       }},
      {"leaf placed in the world", [&] { c.GetTransform().SetPosition({1, 1, 1}); }},
      {"leaf moved to another parent", [&] { c.GetTransform().SetParent(&other.GetTransform()); }},
      {"that parent moves", [&] { other.GetTransform().SetLocalRotation(glm::quat(glm::radians(glm::vec3(30, 0, 0)))); }},
      {"leaf back under the middle, its local pose kept",
       [&] { c.GetTransform().SetParent(&b.GetTransform(), false); }},
      {"middle to the root of the scene", [&] { b.GetTransform().SetParent(nullptr); }},
      {"root moves, no longer above the others", [&] { a.GetTransform().SetLocalPosition({-9, 0, 0}); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.What);
    step.Do();
    // All four objects are checked after each step, so a change that wrongly reaches an unrelated
    // object shows up as well.
    for (const GameObject* go : {&a, &b, &c, &other}) {
      const Transform& t = go->GetTransform();
      const glm::mat4 expected = composed(t);
      EXPECT_TRUE(nearMatrix(t.LocalToWorld(), expected)) << go->Name();
      // The inverse is tested by its effect: multiplied by the fresh matrix it must give the
      // identity.
      EXPECT_TRUE(nearMatrix(t.WorldToLocal() * expected, glm::mat4(1.f))) << go->Name();
      EXPECT_TRUE(Near(t.Position(), glm::vec3(expected[3]))) << go->Name();
      // Column 2 is the object's z axis in the world, stretched by its scale; normalizing it
      // leaves only the rotation.
      EXPECT_TRUE(Near(t.Rotation() * glm::vec3(0, 0, 1), glm::normalize(glm::vec3(expected[2])))) << go->Name();
      // The length of column 0 is the scale along x, the one axis compared here.
      EXPECT_TRUE(Near(t.LossyScale() * glm::vec3(1, 0, 0) , glm::vec3(glm::length(glm::vec3(expected[0])), 0, 0)))
          << go->Name();
    }
  }
}

TEST_F(ObjectTest, InstantiateRunsLifecycleAfterBuilder) {
  // While a builder runs, callbacks are held back, also for a child it creates itself. They follow
  // once it returns, the root's before the child's.
  Templates::Register("thing", [](GameObject& root) {
    root.AddComponent<Probe>("root");
    auto& child = root.GetWorld().Create("child", &root.GetTransform());
    child.AddComponent<Probe>("child");
    g_log.push_back("built");
  });
  auto& parent = world.Create("parent");
  parent.GetTransform().SetPosition({5, 0, 0});
  // The position is in world space: taken relative to the parent at x = 5, the object would end up
  // at {6, 2, 3}.
  GameObject* go = world.Instantiate("thing", &parent.GetTransform(), {1, 2, 3});
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(g_log, (std::vector<std::string>{"built", "root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
  EXPECT_TRUE(Near(go->GetTransform().Position(), {1, 2, 3}));
  EXPECT_EQ(world.Instantiate("missing", nullptr, {}), nullptr);
}

TEST_F(ObjectTest, KeptObjectsSurviveSceneUnload) {
  auto& kept = world.Create("kept");
  world.KeepAcrossScenes(kept);
  auto& gone = world.Create("gone");
  ObjectRef<GameObject> refKept = &kept, refGone = &gone;
  // No flush is called before the references are read, so the unload itself must have removed the
  // objects.
  world.UnloadScene(world.ActiveScene());
  EXPECT_TRUE(refKept);
  EXPECT_FALSE(refGone);
}

TEST_F(ObjectTest, DestroyInsideUpdateIsSafe) {
  struct Killer : Component {
    GameObject* Victim = nullptr;
    // Marks the victim and then its own object while the world is still walking the updates; both
    // must stay in memory until the flush.
    void Update() override { GetWorld().Destroy(Victim); GetWorld().Destroy(&Owner()); }
  };
  auto& victim = world.Create("victim");
  victim.AddComponent<Probe>("v");
  auto& killer = world.Create("killer");
  killer.AddComponent<Killer>().Victim = &victim;
  Frame(world);
  // A second frame, to show that no destroyed component was left in the update lists.
  Frame(world);
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(ObjectTest, InvokeIsDroppedWithItsComponent) {
  auto& go = world.Create("a");
  auto& q = go.AddComponent<Quiet>();
  int calls = 0;
  // With a delay of 0 the call is due at the first Step, so a count of 0 means it was dropped and
  // not merely late.
  q.Invoke("Later", 0.0f, [&] { ++calls; });
  EXPECT_TRUE(q.IsInvoking("Later"));
  world.Destroy(&go);
  world.FlushDestroyed();
  Scheduler::Get().Step();
  EXPECT_EQ(calls, 0);
}

TEST_F(ObjectTest, UpdatesFollowCreationOrderThroughSwitchesInsideTheWalk) {
  // "a" switches "c" off and back on, and turns "b" (switched off earlier) on again; both
  // keep their creation place, and an object made inside the walk waits for the next frame.
  struct Switcher : Component {
    Component* Off = nullptr;
    Component* Toggle = nullptr;
    World* W = nullptr;
    void Update() override {
      g_log.push_back("a.Update");
      Toggle->SetEnabled(false);
      Toggle->SetEnabled(true);
      Off->SetEnabled(true);
      W->Create("late").AddComponent<Probe>("late");
    }
  };
  auto& a = world.Create("a").AddComponent<Switcher>();
  auto& b = world.Create("b").AddComponent<Probe>("b");
  auto& c = world.Create("c").AddComponent<Probe>("c");
  world.Create("quiet").AddComponent<Quiet>();
  a.Off = &b;
  a.Toggle = &c;
  a.W = &world;
  // Starts are run while b is still on, so no Start entry can appear in the log of the walk.
  world.RunStarts();
  b.SetEnabled(false);
  g_log.clear();
  world.RunUpdates();
  // b comes after a in creation order, so it is still reached in this same walk once switched on.
  // c is updated once in spite of being switched off and on, and "late" awakes at once but gets no
  // Update yet.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Update", "c.OnDisable", "c.OnEnable", "b.OnEnable", "late.Awake",
                                             "late.OnEnable", "b.Update", "c.Update"}));
}

TEST_F(ObjectTest, SceneKeepsCreationOrderAcrossManyDestructions) {
  std::vector<GameObject*> made;
  for (int i = 0; i < 40; ++i) made.push_back(&world.Create(i % 2 ? "odd" : "even"));
  // Takes out 0, 4, ... 36, ten objects, and then number 1: 40 - 11 = 29 remain. The oldest left
  // are 2 among the even and 3 among the odd.
  for (int i = 0; i < 40; i += 4) world.Destroy(made[static_cast<size_t>(i)]);
  world.Destroy(made[1]);
  Frame(world);
  Scene& scene = world.ActiveScene();
  EXPECT_EQ(scene.ObjectCount(), 29u);
  // Of several objects with the same name, Find returns the one created first.
  EXPECT_EQ(scene.Find("even"), made[2]);
  EXPECT_EQ(scene.Find("odd"), made[3]);
  auto roots = scene.Roots();
  ASSERT_EQ(roots.size(), 29u);
  EXPECT_EQ(roots.front(), made[2]);
  EXPECT_EQ(roots.back(), made[39]);
  // Orders two objects by their place in the list of creation, since their addresses say nothing
  // about age.
  EXPECT_TRUE(std::is_sorted(roots.begin(), roots.end(), [&](GameObject* x, GameObject* y) {
    return std::find(made.begin(), made.end(), x) < std::find(made.begin(), made.end(), y);
  }));
  // Enough removals to make the scene close its holes.
  for (int i = 2; i < 40; i += 4) world.Destroy(made[static_cast<size_t>(i)]);
  Frame(world);
  // The loop removed the ten remaining even objects, leaving the twenty odd ones without number 1.
  EXPECT_EQ(scene.ObjectCount(), 19u);
  EXPECT_EQ(scene.Find("even"), nullptr);
  EXPECT_EQ(scene.Find("odd"), made[3]);
  roots = scene.Roots();
  ASSERT_EQ(roots.size(), 19u);
  EXPECT_EQ(roots.front(), made[3]);
  EXPECT_EQ(roots.back(), made[39]);
  world.Destroy(made[3]);
  Frame(world);
  // After the holes are closed, Find must still move on to the next oldest object of that name.
  EXPECT_EQ(scene.Find("odd"), made[5]);
}

// The remembered active-in-hierarchy state must match the flags up the chain after any mix
// of switches and moves, and be right already when the first OnEnable of a subtree runs.
TEST_F(ObjectTest, ActiveInHierarchyFollowsSwitchesAndMoves) {
  GameObject& a = world.Create("a");
  GameObject& b = world.Create("b", &a.GetTransform());
  GameObject& c = world.Create("c", &b.GetTransform());
  GameObject& other = world.Create("other");
  // Works the state out from the flags of the object and all its parents, as the value to compare
  // the remembered one with.
  auto walked = [](const GameObject& go) {
    for (const GameObject* p = &go; p; p = p->Parent())
      if (!p->ActiveSelf()) return false;
    return true;
  };
  struct Step {
    const char* What;
    std::function<void()> Do;
  };
  // The steps build on each other. Switching the middle off under an inactive root changes nothing
  // visible at first, but must still count when the root comes back on.
  const Step steps[] = {
      {"switch the root off", [&] { a.SetActive(false); }},
      {"switch the middle off under an inactive root", [&] { b.SetActive(false); }},
      {"root back on, middle still off", [&] { a.SetActive(true); }},
      {"move the leaf to an inactive parent",
       [&] {
         other.SetActive(false);
         c.GetTransform().SetParent(&other.GetTransform());
       }},
      {"wake that parent", [&] { other.SetActive(true); }},
      {"move the leaf back under the inactive middle", [&] { c.GetTransform().SetParent(&b.GetTransform()); }},
      {"middle on again", [&] { b.SetActive(true); }},
      {"leaf to the root of the scene", [&] { c.GetTransform().SetParent(nullptr); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.What);
    step.Do();
    for (const GameObject* go : {&a, &b, &c, &other}) EXPECT_EQ(go->ActiveInHierarchy(), walked(*go)) << go->Name();
  }

  // A component enabled with its parent already sees its children as active.
  struct Looker : Component {
    GameObject* Child = nullptr;
    bool ChildActive = false;
    void OnEnable() override { ChildActive = Child->ActiveInHierarchy(); }
  };
  // The last step left c at the root of the scene; it goes back to being two levels below a.
  c.GetTransform().SetParent(&b.GetTransform());
  // Off while the component is added, so OnEnable does not run before Child has been set.
  a.SetActive(false);
  auto& looker = a.AddComponent<Looker>();
  looker.Child = &c;
  a.SetActive(true);
  EXPECT_TRUE(looker.ChildActive);
}

// Recycling goes like a destruction at the end of the frame, but keeps the object: every
// handle to it and its parts reads it as gone, only Follow finds it again.
TEST_F(ObjectTest, RecycleEndsTheOldHandlesButKeepsTheObject) {
  auto& go = world.Create("piece");
  auto& part = world.Create("part", &go.GetTransform());
  auto& probe = part.AddComponent<Probe>("p");
  int calls = 0, recycled = 0;
  probe.Invoke("Later", 0.f, [&] { ++calls; });
  ObjectRef<GameObject> goRef = &go, partRef = &part;
  // Two references to the same component: only one of them calls Follow, so the other shows what a
  // plain handle reads.
  ObjectRef<Probe> probeRef = &probe, followed = &probe;
  // Gets the first callbacks out of the way, so the log then holds only what recycling causes. It
  // does not step the Scheduler, so the delayed call is still pending.
  Frame(world);
  g_log.clear();

  // The function is called at the flush, with the same object at the same address.
  world.Recycle(&go, [&](GameObject& back) {
    ++recycled;
    EXPECT_EQ(&back, &go);
  });
  world.Destroy(&go);  // already leaving: ignored
  EXPECT_TRUE(goRef) << "deferred to the end of the frame";
  world.FlushDestroyed();
  Scheduler::Get().Step();
  EXPECT_EQ(recycled, 1);
  EXPECT_EQ(calls, 0) << "the delayed call of the old life is dropped";
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(partRef);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable"})) << "deactivated, not destroyed";
  EXPECT_FALSE(go.ActiveSelf());
  // Both the piece and its part still count as objects of the world, although their old handles
  // read as gone.
  EXPECT_EQ(world.ObjectCount(), 2u);
  followed.Follow();
  EXPECT_EQ(followed.Get(), &probe) << "a piece's own handle finds its part again";

  // A reference made after the recycling belongs to the object's new life and works like any
  // other.
  ObjectRef<GameObject> fresh = &go;
  world.Destroy(&go);
  world.FlushDestroyed();
  EXPECT_FALSE(fresh) << "a recycled object can still be destroyed";
  followed.Follow();
  EXPECT_FALSE(followed) << "and Follow never finds a destroyed object";
}
