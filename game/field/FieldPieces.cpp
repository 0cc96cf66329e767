/*
 * Builds the field's coins and slots in code: their meshes, animation clips, controllers and
 * object trees. RegisterTemplates files the two builders under template names; CreateCoin
 * instantiates a coin's template or falls back on the plain builder, while CreateSlot runs the
 * slot builder directly, then applies the cell's design, adds the ice stages that design asks for
 * and updates the void look. Meshes, clips and controllers are made once on first use and shared
 * by the pieces. Coin clips find their target by the child name "Visual", so the clips and the
 * coin's tree must agree on it.
 */
#include "game/field/FieldPieces.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/anim/ClipPlayer.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/MeshBuilder.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/TextMesh.hpp"
#include "game/content/CoinData.hpp"
#include "game/field/BarrelObstacle.hpp"
#include "game/field/Coin.hpp"
#include "game/field/CoinLook.hpp"
#include "game/field/EscapableCoinAnimator.hpp"
#include "game/field/FieldDesign.hpp"
#include "game/field/FieldReferer.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/StackCountBadge.hpp"

namespace mf {

namespace {

// Taken from CoinLook, so the wooden, shard and crystal looks scale along with the ordinary coin
// body.
constexpr float CoinRadius = CoinLook::CoinRadius;
constexpr float CoinThickness = CoinLook::CoinThickness;
constexpr float TileRadius = 0.56f;
constexpr float TileHeight = 0.12f;

using Keys = std::vector<std::pair<float, glm::vec3>>;

// [SECTION] Meshes, shared so that equal pieces draw instanced

// A cut gem: a sphere of few facets, stretched upwards.
std::shared_ptr<Mesh> Gem() {
  MeshBuilder b;
  b.Append(*Primitives::Sphere(CoinRadius * 0.78f, 6, 4), glm::scale(glm::mat4(1.f), {1.f, 1.25f, 1.f}));
  return b.Build("Gem");
}

// A prism of `depth` along -Z (toward the player) over an outline drawn in XY, its front
// at z = -depth / 2: the outline is swept in XZ and turned up.
std::shared_ptr<Mesh> Slab(const std::vector<MeshBuilder::OutlinePoint>& outline, float depth, float bevel,
                           const std::string& name, glm::vec4 frontColor = glm::vec4(1.f)) {
  MeshBuilder b;
  const float h = depth * 0.5f;
  const glm::vec2 up = glm::normalize(glm::vec2(1.f, 1.f)), down = glm::normalize(glm::vec2(1.f, -1.f));
  // The profile starts inset by the bevel at +h, runs down the full-width side and ends inset at
  // -h. Both caps below use the same -bevel inset, so that they meet its ends.
  b.Sweep(outline, {{-bevel, h, up}, {0.f, h - bevel, {1, 0}}, {0.f, -h + bevel, {1, 0}}, {-bevel, -h, down}});
  b.SetColor(frontColor);
  b.Cap(outline, -bevel, h, true);
  b.SetColor(glm::vec4(1.f));
  b.Cap(outline, -bevel, -h, false);
  MeshBuilder turned;
  // Turning by -90 degrees about X sends +Y to -Z, so the cap at +h, the one with frontColor, ends
  // up facing the player. A depth of 0.22 puts it at z = -0.11.
  turned.Append(*b.Build(name), glm::rotate(glm::mat4(1.f), glm::radians(-90.f), glm::vec3(1, 0, 0)));
  return turned.Build(name);
}

// The padlock's body: a rounded block, its face toward the player.
std::shared_ptr<Mesh> LockBody() {
  return Slab(MeshBuilder::RoundedPolygonOutline(0.40f, 4, 0.09f, 3, 45.f), 0.22f, 0.03f, "LockBody");
}

// The dark plate on the padlock's face that carries its number.
std::shared_ptr<Mesh> LockPlate() {
  return Slab(MeshBuilder::RoundedPolygonOutline(0.21f, 4, 0.07f, 2, 45.f), 0.02f, 0.005f, "LockPlate");
}

// The shackle: a round bar bent in a half ring, its legs going into the body.
std::shared_ptr<Mesh> Shackle() {
  MeshBuilder b;
  const float ring = 0.16f, bar = 0.045f;
  auto segment = Primitives::Cylinder(bar, 1.f, 10);
  // Lays a unit-long cylinder between two points: move it to the midpoint, turn its Y axis onto
  // the direction, then stretch it. The points must differ, since the direction is divided by its
  // length.
  auto place = [&](glm::vec3 from, glm::vec3 to) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    glm::mat4 m = glm::translate(glm::mat4(1.f), (from + to) * 0.5f);
    const glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), d / length);
    // A vertical bar, such as the legs below, gives a zero cross product that cannot be
    // normalised. It needs no turn, as the cylinder already stands along Y.
    if (glm::length(axis) > 1e-5f)
      m = glm::rotate(m, std::acos(glm::clamp(d.y / length, -1.f, 1.f)), glm::normalize(axis));
    // The extra bar length makes each piece reach half a bar past both ends, so neighbouring
    // pieces overlap and the bends show no gaps.
    b.Append(*segment, glm::scale(m, {1.f, length + bar, 1.f}));
  };
  constexpr int Steps = 8;
  glm::vec3 last{ring, 0.f, 0.f};
  for (int i = 1; i <= Steps; ++i) {
    // The angle runs from 0 to pi: the ring starts at (0.16, 0), passes its top (0, 0.16) at i = 4
    // and ends at (-0.16, 0), right where the legs stand.
    const float a = glm::pi<float>() * static_cast<float>(i) / Steps;
    const glm::vec3 next{ring * std::cos(a), ring * std::sin(a), 0.f};
    place(last, next);
    last = next;
  }
  for (float x : {-ring, ring}) place({x, -0.16f, 0.f}, {x, 0.f, 0.f});
  return b.Build("Shackle");
}

// A stave of the broken barrel: a curved plank, narrower than a coin, so coins under it show.
std::shared_ptr<Mesh> Stave() {
  MeshBuilder b;
  auto plank = Primitives::Box({CoinRadius * 1.5f, CoinThickness * 0.8f, CoinRadius * 0.5f});
  for (int i = -1; i <= 1; ++i) {
    glm::mat4 m = glm::translate(glm::mat4(1.f), {static_cast<float>(i) * CoinRadius * 0.5f, std::abs(i) * 0.02f, 0.f});
    // The outer strips tilt by 8 degrees with their outer edges up, which together with the 0.02
    // lift gives the plank its curve.
    m = glm::rotate(m, glm::radians(static_cast<float>(i) * 8.f), glm::vec3(0, 0, 1));
    // Each strip is 1.5 * 0.36 = 0.54 coin radii wide and they sit 0.5 apart, so they overlap
    // slightly. Together they span about 1.54 radii, just under the 1.55 of ShardBand.
    b.Append(*plank, glm::scale(m, {0.36f, 1.f, 1.f}));
  }
  return b.Build("Stave");
}

// The stack count's pill: light and wide, unlike a hit count's dark disc.
std::shared_ptr<Mesh> StackPill() {
  MeshBuilder b;
  // The stretch is applied after the slab is built and along X only, so the pill gets wider while
  // its height and its depth of 0.025 stay as they were.
  b.Append(*Slab(MeshBuilder::RoundedPolygonOutline(0.16f, 4, 0.09f, 3, 45.f), 0.025f, 0.006f, "StackPill"),
           glm::scale(glm::mat4(1.f), {1.7f, 1.f, 1.f}));
  return b.Build("StackPill");
}

// A hit count's badge: a dark disc standing toward the camera, never a coin's flat face.
std::shared_ptr<Mesh> Badge() {
  return Slab(MeshBuilder::CircleOutline(0.15f, 14), 0.03f, 0.008f, "Badge");
}

struct Meshes {
  std::shared_ptr<Mesh> Coin = CoinLook::BodyMesh(CoinOutline::Round);
  std::shared_ptr<Mesh> WoodCoin = Primitives::Cylinder(CoinRadius * 0.98f, CoinThickness, 10);
  // Slightly taller than WoodCoin, so its end faces stand clear of the coin's faces instead of
  // lying in the same plane and flickering.
  std::shared_ptr<Mesh> WoodRing = Primitives::Cylinder(CoinRadius * 0.6f, CoinThickness * 1.08f, 10);
  std::shared_ptr<Mesh> Shard = Stave();
  std::shared_ptr<Mesh> ShardBand = Primitives::Box({CoinRadius * 1.55f, CoinThickness * 0.9f, CoinRadius * 0.12f});
  std::shared_ptr<Mesh> Crystal = Gem();
  std::shared_ptr<Mesh> Tile = Primitives::SlotTile(TileRadius, TileHeight);
  // Its radius is 0.56 * 0.96 = 0.5376, a little inside the tile. The height of 0.5 is the base
  // that BuildIceStages scales down.
  std::shared_ptr<Mesh> IceSlab = Primitives::SlotTile(TileRadius * 0.96f, 0.5f, 0.12f, 0.1f);
  // The mf:: is needed here: inside the struct the plain name means the member, which hides the
  // function of the same name.
  std::shared_ptr<Mesh> LockBody = mf::LockBody();
  std::shared_ptr<Mesh> LockPlate = mf::LockPlate();
  std::shared_ptr<Mesh> Shackle = mf::Shackle();
  std::shared_ptr<Mesh> Badge = mf::Badge();
  std::shared_ptr<Mesh> StackPill = mf::StackPill();
  std::shared_ptr<Mesh> Unit = Primitives::Box(glm::vec3(1.f));
  std::shared_ptr<Mesh> Barrel = Primitives::Cylinder(0.36f, 0.62f, 16);
  // With a radius of 0.375 against the barrel's 0.36, the hoop stands out by 0.015 and is not
  // buried in the wood.
  std::shared_ptr<Mesh> Band = Primitives::Cylinder(0.375f, 0.07f, 16);
};

// The set is built on the first call and lives until the program ends. Take meshes from here when
// building pieces, since calling the mesh functions again would give separate copies that no
// longer share a pointer.
Meshes& Shared() {
  static Meshes meshes;
  return meshes;
}

// [SECTION] Clips

std::shared_ptr<const AnimationClip> MakeClip(const std::string& name, float length,
                                              const std::vector<std::pair<TrackProperty, Keys>>& tracks,
                                              bool loop = false) {
  auto clip = std::make_shared<AnimationClip>(name, length, loop);
  // All tracks go to the child called "Visual" and none to the root, so a coin can be moved by its
  // root while a clip plays.
  for (auto& [property, keys] : tracks) clip->AddTrack("Visual", property, keys);
  return clip;
}

// One immutable list serves both the coins' players and CoinClipLength. The clips end in the
// resting pose, except CoinConsumption and CoinDestroyedByHammer, which leave Visual at zero
// scale; a coin used again after those needs its scale restored.
const std::vector<std::shared_ptr<const AnimationClip>>& CoinClips() {
  static const std::vector<std::shared_ptr<const AnimationClip>> clips = [] {
    using P = TrackProperty;
    // As a position or rotation, rest is the neutral pose, but as a scale it means shrunk to
    // nothing.
    const glm::vec3 rest{0.f}, one{1.f};
    std::vector<std::shared_ptr<const AnimationClip>> out;
    {
      // A toss: up, a full turn about the forward axis, down. The face changes half-way,
      // while the coin shows its back.
      auto clip = std::make_shared<AnimationClip>("CoinEvolution", 0.6f);
      clip->AddTrack("Visual", P::LocalPosition, {{0.f, rest}, {0.3f, {0, 0.55f, 0}}, {0.6f, rest}});
      clip->AddTrack("Visual", P::LocalRotation, {{0.f, rest}, {0.3f, {0, 0, 180.f}}, {0.6f, {0, 0, 360.f}}});
      clip->AddTrack("Visual", P::LocalScale, {{0.f, one}, {0.3f, {1.25f, 1.25f, 1.25f}}, {0.6f, one}});
      // The event time must stay equal to that of the 180 degree key above. If one moves without
      // the other, the face changes while it can be seen.
      clip->AddEvent(0.3f, "OnMiddleFlip");
      out.push_back(clip);
    }
    out.push_back(MakeClip(
        "CoinTap", 0.3f,
        {{P::LocalScale, {{0.f, one}, {0.08f, {1.12f, 1.5f, 1.12f}}, {0.18f, {0.94f, 0.8f, 0.94f}}, {0.3f, one}}},
         {P::LocalPosition, {{0.f, rest}, {0.1f, {0, 0.08f, 0}}, {0.3f, rest}}}}));
    out.push_back(MakeClip(
        "CoinSpawnBounce", 0.35f,
        {{P::LocalPosition, {{0.f, rest}, {0.12f, {0, 0.14f, 0}}, {0.35f, rest}}},
         {P::LocalScale, {{0.f, one}, {0.12f, {0.92f, 1.3f, 0.92f}}, {0.25f, {1.06f, 0.85f, 1.06f}}, {0.35f, one}}}}));
    out.push_back(MakeClip("CoinSpawn", 0.25f,
                           {{P::LocalScale, {{0.f, {0.4f, 0.4f, 0.4f}}, {0.16f, {1.1f, 1.1f, 1.1f}}, {0.25f, one}}}}));
    // The coin swells to 1.2 in the first 0.07 seconds, then shrinks to nothing while it is still
    // rising.
    out.push_back(MakeClip("CoinConsumption", 0.22f,
                           {{P::LocalScale, {{0.f, one}, {0.07f, {1.2f, 1.2f, 1.2f}}, {0.22f, rest}}},
                            {P::LocalPosition, {{0.f, rest}, {0.22f, {0, 0.12f, 0}}}}}));
    out.push_back(MakeClip("CoinJumpBeforeConsumption", 0.3f,
                           {{P::LocalPosition, {{0.f, rest}, {0.15f, {0, 0.4f, 0}}, {0.3f, rest}}},
                            {P::LocalScale, {{0.f, one}, {0.15f, {1.15f, 1.15f, 1.15f}}, {0.3f, one}}}}));
    // The coin is back down at 0.4 and its landing squash peaks at 0.42. The position key at 0.5
    // holds it on the ground while the scale recovers.
    out.push_back(MakeClip("CoinIdleJump", 0.5f,
                           {{P::LocalPosition, {{0.f, rest}, {0.2f, {0, 0.3f, 0}}, {0.4f, rest}, {0.5f, rest}}},
                            {P::LocalScale,
                             {{0.f, one},
                              {0.05f, {1.1f, 0.8f, 1.1f}},
                              {0.2f, {0.95f, 1.2f, 0.95f}},
                              {0.42f, {1.08f, 0.85f, 1.08f}},
                              {0.5f, one}}}}));
    // The jump takes the first 0.4 seconds and a tilt to the other side the rest. This clip loops,
    // so its first and last keys have to match or the coin would jerk at each repeat.
    out.push_back(MakeClip(
        "CoinVictory", 0.8f,
        {{P::LocalPosition, {{0.f, rest}, {0.2f, {0, 0.35f, 0}}, {0.4f, rest}, {0.8f, rest}}},
         {P::LocalRotation, {{0.f, rest}, {0.2f, {0, 0, 12.f}}, {0.4f, rest}, {0.6f, {0, 0, -12.f}}, {0.8f, rest}}}},
        true));
    out.push_back(MakeClip("CoinDestroyedByHammer", 0.3f,
                           {{P::LocalScale, {{0.f, one}, {0.08f, {1.3f, 0.3f, 1.3f}}, {0.3f, rest}}}}));
    return out;
  }();
  return clips;
}

// The tracks have an empty path and drive the object that carries the Animator, unlike the coin
// clips with their "Visual". The controller is const and shared between crystals.
std::shared_ptr<const AnimatorController> CrystalController() {
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    auto idle = std::make_shared<AnimationClip>("CrystalIdle", 2.f, true);
    // One full turn in 2 seconds; 360 degrees looks the same as 0, so the loop has no visible
    // seam.
    idle->AddTrack("", TrackProperty::LocalRotation, {{0.f, {0, 0, 0}}, {2.f, {0, 360.f, 0}}});
    auto die = std::make_shared<AnimationClip>("CrystalObstacleDestroy", 0.45f);
    die->AddTrack("", TrackProperty::LocalScale,
                  {{0.f, {1, 1, 1}}, {0.15f, {1.35f, 1.35f, 1.35f}}, {0.45f, {0, 0, 0}}});
    // One and a half turns in 0.45 seconds is 1200 degrees a second against 180 when idle, so the
    // crystal visibly whirls away as it shrinks.
    die->AddTrack("", TrackProperty::LocalRotation, {{0.f, {0, 0, 0}}, {0.45f, {0, 540.f, 0}}});
    c->AddClip(idle);
    c->AddClip(die);
    c->AddState("Idle", "CrystalIdle");
    c->AddState("Destroy", "CrystalObstacleDestroy");
    c->SetAmbient("Idle");  // the slow spin is drawn at the idle rate when nothing else moves
    // The transition leaves from any state. The trigger name comes from EscapableCoinAnimator
    // itself, so that the side that fires it and this controller cannot drift apart.
    c->AddTransition("*", "Destroy", EscapableCoinAnimator::DieTrigger);
    return c;
  }();
  return controller;
}

std::shared_ptr<const AnimatorController> BarrelController() {
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    auto die = std::make_shared<AnimationClip>(BarrelObstacle::PrepareToDieClip, 0.5f);
    // The rocking swings 10, -10 and 8 degrees and is upright again at 0.4, before the barrel has
    // finished collapsing.
    die->AddTrack(
        "", TrackProperty::LocalRotation,
        {{0.f, {0, 0, 0}}, {0.1f, {0, 0, 10.f}}, {0.2f, {0, 0, -10.f}}, {0.3f, {0, 0, 8.f}}, {0.4f, {0, 0, 0}}});
    // The barrel swells until 0.35, then drops to a tenth of its size. It does not reach zero, so
    // the clip alone does not make it vanish.
    die->AddTrack("", TrackProperty::LocalScale,
                  {{0.f, {1, 1, 1}}, {0.35f, {1.2f, 1.25f, 1.2f}}, {0.5f, {0.1f, 0.1f, 0.1f}}});
    c->AddClip(die);
    // This state has no clip: the barrel stands still until the trigger arrives.
    c->AddState("Idle");
    c->AddState("Die", BarrelObstacle::PrepareToDieClip);
    c->AddTransition("*", "Die", BarrelObstacle::DieTrigger);
    return c;
  }();
  return controller;
}

// [SECTION] Pieces

GameObject& Child(GameObject& parent, const std::string& name, glm::vec3 local = glm::vec3(0.f)) {
  // The new object belongs to the parent's world and hangs under the parent's transform, so the
  // offset and any later scale of the parent act on it.
  GameObject& go = parent.GetWorld().Create(name, &parent.GetTransform());
  go.GetTransform().SetLocalPosition(local);
  return go;
}

// Returns the renderer, so a caller can keep it, as the slot does for its tile; taking the object
// by reference allows Child to be nested in the call.
MeshRenderer& Draw(GameObject& go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  return go.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

TextMesh& FlatText(GameObject& parent, const std::string& name, glm::vec3 local, float size) {
  GameObject& go = Child(parent, name, local);
  go.GetTransform().SetLocalEulerAngles({90.f, 0.f, 0.f});  // lies on the face, readable from the player's side
  auto& text = go.AddComponent<TextMesh>();
  text.SetSize(size);
  text.OutlineColor = {0.12f, 0.08f, 0.04f, 1.f};
  text.OutlineWidth = 0.22f;
  return text;
}

// Builds one tree holding every look a coin can take. The root carries the Coin and its
// ClipPlayer, and the Visual child carries whatever the clips move. The wooden, shard and crystal
// looks and the hit badge start inactive, so a fresh coin shows just its body and number. The
// pointers are gathered in parts and handed over at the end.
void BuildCoin(GameObject& root) {
  Meshes& m = Shared();
  auto& coin = root.AddComponent<Coin>();
  auto& player = root.AddComponent<ClipPlayer>();
  player.AddClips(CoinClips());
  Coin::Parts parts;
  GameObject& visual = Child(root, "Visual");
  GameObject& body = Child(visual, "Body");
  Draw(body, m.Coin, CoinLook::ForDenomination(1));
  // Half the thickness brings the number to the top face; the extra 0.004 lifts it clear, so that
  // the two do not flicker into each other.
  TextMesh& number = FlatText(visual, "Number", {0.f, CoinThickness * 0.5f + 0.004f, 0.f}, 0.42f);
  parts.Visual = &visual;
  parts.Body = &body;
  parts.Text = &number;
  parts.Animation = &player;

  GameObject& wood = Child(visual, "Wood");
  Draw(wood, m.WoodCoin, CoinLook::Colored("Wood", {0.62f, 0.40f, 0.22f, 1.f}));
  Draw(Child(wood, "Grain"), m.WoodRing, CoinLook::Colored("WoodGrain", {0.45f, 0.27f, 0.13f, 1.f}));
  GameObject& heart = Child(wood, "Heart");
  // The heart reuses the ring mesh: its radius shrinks to 0.6 * 0.45 = 0.27 coin radii, and the
  // 1.12 in height lets it show above the ring around it.
  heart.GetTransform().SetLocalScale({0.45f, 1.12f, 0.45f});
  Draw(heart, m.WoodRing, CoinLook::Colored("WoodHeart", {0.70f, 0.50f, 0.30f, 1.f}));
  wood.SetActive(false);

  GameObject& shard = Child(visual, "Shard");
  shard.GetTransform().SetLocalEulerAngles({0.f, 25.f, 0.f});
  Draw(shard, m.Shard, CoinLook::Colored("BarrelShard", {0.50f, 0.31f, 0.16f, 1.f}));
  Draw(Child(shard, "Band", {0.f, 0.01f, 0.f}), m.ShardBand, CoinLook::Colored("BarrelBand", {0.32f, 0.30f, 0.30f, 1.f}));
  shard.SetActive(false);

  // A breakable coin's remaining hits: white on a dark badge standing at its front edge,
  // unlike a coin's number lying on its face.
  GameObject& badge = Child(visual, "HitBadge", {0.f, 0.16f, -CoinRadius * 0.75f});
  badge.GetTransform().SetLocalEulerAngles({45.f, 0.f, 0.f});  // leaning back, toward the camera
  Draw(badge, m.Badge, CoinLook::Colored("HitBadge", {0.16f, 0.12f, 0.2f, 1.f}));
  // The badge is 0.03 deep, so its front lies at z = -0.015 and the text floats 0.005 before it.
  GameObject& healthGo = Child(badge, "Health", {0.f, 0.f, -0.02f});
  auto& health = healthGo.AddComponent<TextMesh>();
  health.SetSize(0.24f);
  health.Color = {1.f, 0.96f, 0.86f, 1.f};
  health.OutlineWidth = 0.f;
  // The text component is disabled as well as the badge object below, so showing the count takes
  // both switches.
  health.SetEnabled(false);
  badge.SetActive(false);
  parts.HealthText = &health;
  parts.HealthBadge = &badge;

  GameObject& crystal = Child(visual, "Crystal", {0.f, 0.2f, 0.f});
  // The crystal has an Animator of its own beside the coin's ClipPlayer. It turns this child while
  // the clips move Visual above it, so the two motions add up.
  crystal.AddComponent<Animator>().SetController(CrystalController());
  // Deep violet-blue with a bright core: it reads against pale tiles and ice alike.
  Draw(crystal, m.Crystal, CoinLook::Colored("Crystal", {0.36f, 0.30f, 0.92f, 0.9f}, true));
  // The core hangs under the crystal and therefore spins and shrinks with it, without an animation
  // of its own.
  GameObject& core = Child(crystal, "Core");
  core.GetTransform().SetLocalScale({0.5f, 0.75f, 0.5f});
  Draw(core, m.Crystal, CoinLook::Colored("CrystalCore", {0.55f, 0.95f, 1.f, 1.f}));
  auto& animator = crystal.AddComponent<EscapableCoinAnimator>();
  crystal.SetActive(false);

  // The wooden and crystal objects are each listed twice, under a coin id and again for their
  // type. Code that walks this table must not take its visuals to be distinct: hiding one entry
  // after showing another could hide the same object.
  parts.UniqueCoinsVisuals = {
      {FieldPieces::WoodenCoinId, CoinType::Breakable, &wood, nullptr},
      {FieldPieces::BarrelShardId, CoinType::Breakable, &shard, nullptr},
      {FieldPieces::CrystalCoinId, CoinType::Escapable, &crystal, &animator},
      {"", CoinType::Breakable, &wood, nullptr},
      {"", CoinType::Escapable, &crystal, &animator},
  };
  // The effect points hang from the root, not from Visual, so they keep their place even when a
  // clip has shrunk the coin to nothing.
  parts.VfxSpawnLocation = &Child(root, "VfxPoint", {0.f, 0.1f, 0.f});
  const glm::vec3 sparks[] = {{0.2f, 0.08f, 0.12f}, {-0.18f, 0.08f, -0.05f}, {0.02f, 0.08f, -0.22f}};
  for (int i = 0; i < 3; ++i)
    parts.VfxSparkSpawnLocations.push_back(&Child(root, "Spark" + std::to_string(i), sparks[i]));
  // This must come last, because parts is moved from and later additions to it would not reach the
  // coin.
  coin.SetParts(std::move(parts));
}

// Builds a slot with a container for each obstacle, whatever the cell will need; the design is
// applied afterwards by CreateSlot. The coin height affects nothing but the collider.
void BuildSlot(GameObject& root, float coinHeight) {
  Meshes& m = Shared();
  auto& slot = root.AddComponent<FieldSlot>();
  FieldSlot::Parts parts;
  GameObject& tile = Child(root, "Tile", {0.f, -TileHeight, 0.f});
  parts.DefaultMat = CoinLook::Colored("SlotTile", {0.93f, 0.86f, 0.74f, 1.f});
  parts.VoidMat = CoinLook::Colored("VoidTile", {0.36f, 0.42f, 0.52f, 0.35f}, true);
  parts.TileRenderer = &Draw(tile, m.Tile, parts.DefaultMat);
  parts.Tile = &tile;

  GameObject& colliderObject = Child(root, "Collider");
  // The capsule is 1 high around a centre at 0.5, so it runs from 0 to 1 and the Y scale is its
  // real height: 0.1 makes it reach from 0 to 0.1.
  colliderObject.GetTransform().SetLocalScale({1.f, coinHeight, 1.f});
  auto& collider = colliderObject.AddComponent<CapsuleCollider>();
  collider.SetRadius(0.46f);
  collider.SetHeight(1.f);
  collider.Center = {0.f, 0.5f, 0.f};  // standing on the slot
  // The collider sits on a child object, so this component carries the way back to the slot it
  // stands for.
  colliderObject.AddComponent<FieldReferer>(&slot);
  parts.Collider = &collider;

  // Left empty here, since the number of stages is not known yet; BuildIceStages fills it.
  GameObject& ice = Child(root, "Ice");
  parts.IceContainer = &ice;
  // A padlock leaning back towards the player's camera: a gold body under a steel shackle,
  // its count in white on a dark plate (a hit count, not a coin's number).
  GameObject& lock = Child(root, "Lock", {0.f, 0.32f, 0.f});
  lock.GetTransform().SetLocalEulerAngles({30.f, 0.f, 0.f});
  // The animations scale the lock itself; its size lives one level down.
  GameObject& padlock = Child(lock, "Padlock");
  padlock.GetTransform().SetLocalScale(glm::vec3(1.2f));
  Draw(padlock, m.LockBody, CoinLook::Colored("LockBody", {0.96f, 0.70f, 0.18f, 1.f}));
  Draw(Child(padlock, "Shackle", {0.f, 0.22f, 0.f}), m.Shackle, CoinLook::Colored("LockShackle", {0.70f, 0.73f, 0.78f, 1.f}));
  // The body's front is at z = -0.11. The plate is 0.02 deep around -0.115, so it sinks 0.005 into
  // the body and its face stands out to -0.125, with the counter at -0.13 just before it. Change
  // one of these depths and the others must follow.
  Draw(Child(padlock, "Plate", {0.f, -0.02f, -0.115f}), m.LockPlate, CoinLook::Colored("LockPlate", {0.30f, 0.18f, 0.08f, 1.f}));
  GameObject& counter = Child(padlock, "Counter", {0.f, -0.02f, -0.13f});
  auto& counterText = counter.AddComponent<TextMesh>();
  counterText.SetSize(0.28f);
  counterText.Color = {1.f, 0.97f, 0.88f, 1.f};
  counterText.OutlineWidth = 0.f;
  parts.LockText = &counterText;
  parts.LockContent = &lock;
  GameObject& barrelHolder = Child(root, "BarrelHolder");
  // Half of the barrel's height of 0.62, so its bottom rests on the slot's origin.
  GameObject& barrel = Child(barrelHolder, "Barrel", {0.f, 0.31f, 0.f});
  barrel.AddComponent<Animator>().SetController(BarrelController());
  Draw(barrel, m.Barrel, CoinLook::Colored("Barrel", {0.60f, 0.36f, 0.18f, 1.f}));
  for (float y : {-0.18f, 0.18f})
    Draw(Child(barrel, "Band", {0.f, y, 0.f}), m.Band, CoinLook::Colored("BarrelBand", {0.32f, 0.30f, 0.30f, 1.f}));
  // The obstacle sits on the same object as the Animator, while the holder above is what goes into
  // BarrelContainer. The holder can thus be switched without touching the animated pose.
  parts.Barrel = &barrel.AddComponent<BarrelObstacle>();

  GameObject& stackBadge = Child(root, "StackCount");
  stackBadge.GetTransform().SetLocalEulerAngles({45.f, 0.f, 0.f});  // leaning back, toward the camera
  Draw(stackBadge, m.StackPill, CoinLook::Colored("StackPill", {0.98f, 0.97f, 0.93f, 1.f}));
  // The pill's front lies at z = -0.0125, so the text stands 0.0035 before it.
  GameObject& stackText = Child(stackBadge, "Count", {0.f, 0.f, -0.016f});
  auto& stackCount = stackText.AddComponent<TextMesh>();
  stackCount.SetSize(0.24f);
  stackCount.Color = {0.16f, 0.13f, 0.2f, 1.f};
  stackCount.OutlineWidth = 0.f;
  root.AddComponent<StackCountBadge>().SetParts(&slot, &stackBadge, &stackCount);
  parts.BarrelContainer = &barrelHolder;
  parts.VfxSpawnLocation = &Child(root, "VfxPoint", {0.f, 0.35f, 0.f});
  slot.SetParts(std::move(parts));
}

// Ice in stages: stage 0 (full health) is the thickest slab, each later stage thinner and
// clearer, the last one cracked thin before it breaks.
void BuildIceStages(FieldSlot& slot, int stages) {
  // This is a copy: it is extended below and then handed back with SetParts. The pieces are
  // appended to those already listed, so call this once per slot or the stages double up.
  FieldSlot::Parts parts = slot.GetParts();
  GameObject* ice = parts.IceContainer.Get();
  if (!ice) return;
  for (int i = 0; i < stages; ++i) {
    // Runs from 0 for the first stage to 1 for the last: three stages give 0, 0.5 and 1. A single
    // stage takes 0, the thickest look, which also avoids dividing by zero.
    const float t = stages > 1 ? static_cast<float>(i) / static_cast<float>(stages - 1) : 0.f;
    GameObject& stage = Child(*ice, "Stage" + std::to_string(i));
    // Of the slab's 0.5 height, three stages leave 0.45, 0.3375 and 0.225.
    stage.GetTransform().SetLocalScale({1.f, 0.9f - 0.45f * t, 1.f});
    const glm::vec4 color{0.42f + 0.25f * t, 0.74f + 0.14f * t, 1.f, 0.78f - 0.2f * t};
    // The name holds both the index and the total, since the colour depends on both: "Ice/1/2" is
    // the clearest stage of two, "Ice/1/3" the middle one of three.
    Draw(stage, Shared().IceSlab,
         CoinLook::Colored("Ice/" + std::to_string(i) + "/" + std::to_string(stages), color, true));
    // The position in this list is the stage number, so the order of the loop matters.
    parts.IcePieces.push_back(&stage);
  }
  slot.SetParts(std::move(parts));
}

}  // namespace

void FieldPieces::RegisterTemplates() {
  Templates::Register(CoinTemplate, [](GameObject& root) { BuildCoin(root); });
  // A slot made from this template has a fixed coin height of 0.1 and neither a design nor ice
  // stages; CreateSlot adds those.
  Templates::Register(FieldSlotTemplate, [](GameObject& root) { BuildSlot(root, 0.1f); });
}

// Makes a coin under the slot, at the slot's position. Only the template name is read from data,
// so the caller still has to give the coin its kind. Null data is allowed and yields the plain
// coin.
Coin* FieldPieces::CreateCoin(GameObject& slotObject, const CoinData* data) {
  World& world = slotObject.GetWorld();
  Transform* parent = &slotObject.GetTransform();
  const glm::vec3 at = parent->Position();
  GameObject* go = nullptr;
  if (data && Templates::Has(data->Template())) {
    go = world.Instantiate(data->Template(), parent, at);
  } else {
    static std::set<std::string> warned;
    const std::string name = data ? data->Template() : std::string();
    // insert reports whether the name is new, so each missing template is logged once per run, not
    // once per coin.
    if (warned.insert(name).second)
      Log::Warning("field: no coin piece template named '{}'; using the plain coin", name);
    go = &world.Instantiate([](GameObject& root) { BuildCoin(root); }, parent, at, CoinTemplate);
  }
  Coin* coin = go ? go->GetComponent<Coin>() : nullptr;
  // A template may lack a Coin, so a bare one is added to give the caller something to hold. It
  // gets no parts here.
  if (!coin && go) coin = &go->AddComponent<Coin>();
  return coin;
}

FieldSlot* FieldPieces::CreateSlot(Transform& container, const Cell& cell, glm::vec3 localPosition,
                                   const std::string& name, float coinHeight) {
  World& world = container.Owner().GetWorld();
  // Instantiate takes a world position, hence the TransformPoint. The local position is then set
  // outright below, so the slot lands on the exact value given, without rounding from the trip
  // through world space.
  GameObject& go = world.Instantiate([coinHeight](GameObject& root) { BuildSlot(root, coinHeight); }, &container,
                                     container.TransformPoint(localPosition), name);
  go.GetTransform().SetLocalPosition(localPosition);
  FieldSlot* slot = go.GetComponent<FieldSlot>();
  // The flags decide and the numbers follow: a covered cell with 0 stages still gets 1, and an
  // uncovered cell gets 0 whatever its IceStages says. Locks work the same way.
  slot->SetDesign(cell.Void, cell.CoveredInIce ? std::max(1, cell.IceStages) : 0,
                  cell.Locked ? std::max(1, cell.AmountForUnlock) : 0, cell.HasBarrel);
  // The count is read back from the slot, so this has to come after SetDesign.
  BuildIceStages(*slot, slot->IceStages());
  slot->UpdateVoid(cell.Void);
  return slot;
}

// Looks the clip up by name, so timing code can follow the clips without repeating their lengths:
// "CoinTap" gives 0.3. An unknown name gives 0, which a caller cannot tell from a clip of no
// length.
float FieldPieces::CoinClipLength(const std::string& clip) {
  for (auto& c : CoinClips())
    if (c->Name() == clip) return c->Length();
  return 0.f;
}

}  // namespace mf
