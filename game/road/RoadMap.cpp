/*
 * Assembles the road map in code and connects its parts. Create lays one spline through the
 * design's control points and shares it between the two ribbons, the marker, the spark trail and
 * the follower controller, then puts a numbered disc on each point. The controller receives the
 * movable pieces together with the camera rig, and the road receives the controller, so a step
 * asked of the road reaches them. The root stays inactive until these links exist.
 */
#include "game/road/RoadMap.hpp"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/spline/Spline.hpp"
#include "engine/spline/SplineFollower.hpp"
#include "engine/spline/SplinePath.hpp"
#include "game/road/RoadController.hpp"
#include "game/road/RoadMapDesign.hpp"
#include "game/road/SplineFollowerController.hpp"
#include "game/road/SplineNodeRenderer.hpp"

namespace mf {

namespace {
constexpr glm::vec4 RoadColor{0.95f, 0.93f, 0.86f, 1.f};
constexpr glm::vec4 TravelledColor{1.f, 0.78f, 0.24f, 1.f};
constexpr glm::vec4 NodeColor{0.93f, 0.95f, 0.97f, 1.f};
constexpr glm::vec4 NodeTextColor{0.25f, 0.3f, 0.38f, 1.f};
constexpr glm::vec4 ReachedColor{1.f, 0.74f, 0.2f, 1.f};
constexpr glm::vec4 ReachedTextColor{0.42f, 0.25f, 0.04f, 1.f};
constexpr float NodeRadius = 0.75f;
constexpr float NodeHeight = 0.22f;

// Makes a new material on each call, so objects built with separate calls can change colour
// independently.
std::shared_ptr<Material> Flat(const std::string& name, const glm::vec4& color, const char* shader = "Unlit") {
  auto material = std::make_shared<Material>(Shader::Find(shader), name);
  material->SetColor(color);
  return material;
}

GameObject& Child(World& world, GameObject& parent, const std::string& name, const glm::vec3& local = glm::vec3(0.f)) {
  GameObject& go = world.Create(name, &parent.GetTransform());
  go.GetTransform().SetLocalPosition(local);
  return go;
}

// A few golden sparks around the tip of the travelled road while it moves.
ParticleSystem& Sparks(GameObject& go, bool burst) {
  auto& particles = go.AddComponent<ParticleSystem>();
  // One switch gives two behaviours: a one-shot of 24 particles that waits for Play, or a loop
  // that starts by itself and emits 30 a second.
  particles.Loop = !burst;
  particles.PlayOnAwake = !burst;
  particles.Duration = burst ? 0.6f : 1.f;
  particles.StartLifetime = {0.35f, 0.7f};
  particles.StartSpeed = {1.f, 2.5f};
  particles.StartSize = {0.12f, 0.22f};
  particles.StartColor = {1.f, 0.86f, 0.35f, 1.f};
  particles.StartColorMax = {1.f, 0.97f, 0.75f, 1.f};
  particles.GravityModifier = 0.4f;
  particles.ConeAngle = 40.f;
  particles.Additive = true;
  if (burst)
    particles.Bursts.push_back({0.f, 24});
  else
    particles.RateOverTime = 30.f;
  return particles;
}
}  // namespace

// The returned pointers are borrowed: the components belong to objects in `world` and are valid
// only as long as those exist. `cameraRig` is passed on to the follower controller and is not made
// part of the road map.
RoadMap::Built RoadMap::Create(World& world, const RoadMapDesign& design, Transform* cameraRig,
                               std::function<int32_t()> levelIndex, std::function<int32_t()> tutorialCount) {
  Built built;
  GameObject& root = world.Create("RoadMap");
  root.SetActive(false);  // everything is set before it comes alive
  built.Road = &root.AddComponent<RoadController>();
  built.Road->NodesStartOffset = design.NodesStartOffset;
  built.Road->VerticalDistance = design.VerticalDistance;

  GameObject& curve = Child(world, root, "Spline");
  Spline& spline = curve.AddComponent<Spline>();
  // Must come before the node loop, which takes its number of discs from the spline's point count.
  spline.SetPoints(design.ControlPoints);

  GameObject& base = Child(world, root, "Road", {0.f, 0.01f, 0.f});
  base.AddComponent<MeshRenderer>(nullptr, Flat("RoadBase", RoadColor));
  SplinePath& basePath = base.AddComponent<SplinePath>();
  basePath.SetWidth(0.7f);
  basePath.SetSpline(&spline);

  GameObject& travelled = Child(world, root, "Travelled");
  travelled.AddComponent<MeshRenderer>(nullptr, Flat("RoadTravelled", TravelledColor));
  SplinePath& path = travelled.AddComponent<SplinePath>();
  path.SetWidth(0.5f);
  path.SetSpline(&spline);
  path.SetClip(0.f);
  // The ribbons lie in world space: lift them over the ground with their own offset.
  base.GetTransform().SetPosition({0.f, 0.f, 0.f});
  // Raised 0.02 above the pale ribbon; at equal height the two surfaces would flicker through each
  // other.
  travelled.GetTransform().SetPosition({0.f, 0.02f, 0.f});

  GameObject& trail = Child(world, root, "Trail");
  SplineFollower& trailFollower = trail.AddComponent<SplineFollower>();
  trailFollower.SetSpline(&spline);
  GameObject& trailSparks = Child(world, trail, "Sparks", {0.f, 0.1f, 0.f});
  // The looping system starts with the map but gives off nothing until its emission is switched
  // on, so a resting trail shows no sparks.
  Sparks(trailSparks, false).EmissionEnabled = false;

  GameObject& marker = Child(world, root, "Marker");
  SplineFollower& markerFollower = marker.AddComponent<SplineFollower>();
  markerFollower.SetSpline(&spline);
  GameObject& markerBody = Child(world, marker, "Body", {0.f, 0.5f, 0.f});
  markerBody.AddComponent<MeshRenderer>(Primitives::Sphere(0.35f, 16, 8), Flat("RoadMarker", TravelledColor, "Lit"));

  // One mesh serves all the discs, while each disc gets its own material in the loop, so
  // recolouring a reached node leaves the others as they are.
  auto nodeMesh = Primitives::Cylinder(NodeRadius, NodeHeight, 32);
  for (int i = 0; i < spline.Count(); ++i) {
    GameObject& node = Child(world, root, "Node " + std::to_string(i));
    // No position is set on the node here; it is handed to the spline under the index of its
    // control point.
    spline.SetNode(i, &node);
    // The cylinder is centred on its origin, so lifting it by half its height, 0.11, rests its
    // underside on the node's level.
    GameObject& body = Child(world, node, "Body", {0.f, NodeHeight * 0.5f, 0.f});
    auto& renderer = body.AddComponent<MeshRenderer>(nodeMesh, Flat("RoadNode", NodeColor, "Lit"));
    // At 0.23 the number floats 0.01 above the disc's top at 0.22, so it is not lost in the
    // surface.
    GameObject& label = Child(world, node, "Number", {0.f, NodeHeight + 0.01f, 0.f});
    label.GetTransform().SetLocalEulerAngles({90.f, 0.f, 0.f});  // lies on the disc, read from the camera's side
    auto& text = label.AddComponent<TextMesh>();
    text.SetSize(0.62f);
    text.Color = NodeTextColor;
    GameObject& vfx = Child(world, node, "Reached", {0.f, NodeHeight, 0.f});
    // The one-shot variant: it stays quiet until the node's renderer, which receives it below,
    // plays it.
    ParticleSystem& burst = Sparks(vfx, true);
    auto& nodeRenderer = node.AddComponent<SplineNodeRenderer>();
    nodeRenderer.SetText(&text);
    nodeRenderer.SetVfx(&burst);
    nodeRenderer.SetRecolorRenderer(&renderer);
    nodeRenderer.SetReachedColors(ReachedColor, ReachedTextColor);
    nodeRenderer.SetTransitionSmoothing(design.TransitionSmoothing);
    nodeRenderer.SetBounceConfiguration(design.Bounce);
  }

  GameObject& followerObject = Child(world, root, "SplineFollowerController");
  built.Follower = &followerObject.AddComponent<SplineFollowerController>();
  // The road and the controller refer to each other: the controller gets the road here, and the
  // road gets the controller below so that its Move has something to call.
  built.Follower->SetRoadController(built.Road);
  built.Follower->SetSpline(&spline);
  built.Follower->SetCamera(cameraRig);
  built.Follower->SetMovementDuration(design.MovementDuration);
  built.Follower->SetMovementEase(design.MovementEase);
  built.Follower->SetFollowerType(design.FollowerType);
  // Two followers run on the same spline: this one carries the marker, the other one, set below,
  // carries the sparks.
  built.Follower->SetSplineFollower(&markerFollower);
  built.Follower->SetPathGenerator(&path);
  built.Follower->SetVfxFollower(&trailFollower);
  // Stored as functions and not as numbers, so the level and tutorial counts can be asked for when
  // needed instead of being fixed when the map is built.
  built.Follower->LevelIndex = std::move(levelIndex);
  built.Follower->TutorialCount = std::move(tutorialCount);
  built.Road->SetFollower(built.Follower);
  // Comes last because the components wake up here and must find their references and design
  // values already set.
  root.SetActive(true);
  return built;
}

}  // namespace mf
