/*
 * Models a hammer from primitive meshes, flies it with tweens and lets an animator time its blow.
 * BuildHammer assembles the template and joins the parts through SetParts; Awake stores the
 * resting place that MoveToInitPosition later returns to. PerformHit stores an action and sets the
 * trigger, then the strike clip's event travels through the captor to OnHit, which plays the sound
 * and effect, runs the action and raises HitLanded. The meshes and the controller are built once
 * and shared between hammers.
 */
#include "game/boosters/BoosterHammer.hpp"

#include <string>
#include <utility>

#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/audio/SoundService.hpp"
#include "game/boosters/HammerAnimationEventsCaptor.hpp"
#include "game/common/EffectFactory.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/field/CoinLook.hpp"

namespace mf {

namespace {
// The strike, in the swing's local x rotation (negative lifts the head): hovering tilted,
// a wind-up, the blow (impact frame), a small recoil, back to hovering.
constexpr float HoverAngle = -22.f;
// In seconds, used by the swing, the squash and the event together, so that they meet on one
// frame. It must lie between the swing keys at 0.22 and 0.44.
constexpr float ImpactTime = 0.36f;
constexpr float HitLength = 0.72f;
// The swing's pivot (the hand) sits behind and above the head; the head's face strikes
// the hammer object's origin.
constexpr float HandleLength = 1.25f;
constexpr float HeadRadius = 0.26f;
constexpr float HeadLength = 0.78f;

GameObject& Child(GameObject& parent, const std::string& name, glm::vec3 local = glm::vec3(0.f)) {
  GameObject& go = parent.GetWorld().Create(name, &parent.GetTransform());
  go.GetTransform().SetLocalPosition(local);
  return go;
}

void Draw(GameObject& go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  go.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

struct HammerMeshes {
  std::shared_ptr<Mesh> Head = Primitives::Cylinder(HeadRadius, HeadLength, 24);
  std::shared_ptr<Mesh> Band = Primitives::Cylinder(HeadRadius * 1.08f, 0.07f, 24);
  std::shared_ptr<Mesh> Face = Primitives::Cylinder(HeadRadius * 0.82f, 0.04f, 24);
  std::shared_ptr<Mesh> Handle = Primitives::Cylinder(0.075f, HandleLength, 12);
  std::shared_ptr<Mesh> Grip = Primitives::Cylinder(0.095f, 0.42f, 12);
  std::shared_ptr<Mesh> Knob = Primitives::Sphere(0.11f, 12, 8);
};

// Built on the first call, when a hammer is first modelled, and not at program start.
HammerMeshes& Meshes() {
  static HammerMeshes meshes;
  return meshes;
}

void BuildModel(GameObject& root) {
  HammerMeshes& m = Meshes();
  // The swing turns around the hand. The model is turned so that the handle runs out to the
  // right: seen from the play camera the hammer shows in profile, head up, as on its button.
  GameObject& model = Child(root, "Model");
  // This turn has an object of its own because the strike clip overwrites the rotation of "Swing"
  // and would wipe it out there.
  model.GetTransform().SetLocalEulerAngles({0.f, -90.f, 0.f});
  // Places the face on the root's origin when the swing is level: the pivot is 0.39 up and 1.25
  // back, the head 1.25 forward of it, and the face 0.39 below the head's centre, which gives zero
  // on each axis.
  GameObject& swing = Child(model, "Swing", {0.f, HeadLength * 0.5f, -HandleLength});
  // The same angle as the clip's first and last swing keys, so the strike starts and ends without
  // a jump.
  swing.GetTransform().SetLocalEulerAngles({HoverAngle, 0.f, 0.f});
  GameObject& head = Child(swing, "Head", {0.f, 0.f, HandleLength});
  Draw(head, m.Head, CoinLook::Colored("HammerHead", {0.58f, 0.6f, 0.68f, 1.f}));
  for (float y : {HeadLength * 0.5f - 0.1f, -HeadLength * 0.5f + 0.1f})
    Draw(Child(head, "Band", {0.f, y, 0.f}), m.Band, CoinLook::Colored("HammerBand", {0.86f, 0.62f, 0.2f, 1.f}));
  Draw(Child(head, "Face", {0.f, -HeadLength * 0.5f, 0.f}), m.Face,
       CoinLook::Colored("HammerFace", {0.78f, 0.8f, 0.86f, 1.f}));
  // Centred at 0.625 - 0.13 = 0.495, the handle runs from -0.13 to 1.12 along z. The head begins
  // at 1.25 - 0.26 = 0.99, so the handle's end is hidden inside it.
  GameObject& handle = Child(swing, "Handle", {0.f, 0.f, HandleLength * 0.5f - HeadRadius * 0.5f});
  handle.GetTransform().SetLocalEulerAngles({90.f, 0.f, 0.f});
  Draw(handle, m.Handle, CoinLook::Colored("HammerHandle", {0.62f, 0.4f, 0.22f, 1.f}));
  GameObject& grip = Child(swing, "Grip", {0.f, 0.f, 0.12f});
  grip.GetTransform().SetLocalEulerAngles({90.f, 0.f, 0.f});
  Draw(grip, m.Grip, CoinLook::Colored("HammerGrip", {0.82f, 0.22f, 0.24f, 1.f}));
  // Covers the handle's rear end at -0.13, as the ball reaches from -0.21 to 0.01.
  Draw(Child(swing, "Knob", {0.f, 0.f, -0.1f}), m.Knob, CoinLook::Colored("HammerGrip", {0.82f, 0.22f, 0.24f, 1.f}));
  // The impact effect bursts where the face meets the stack.
  Child(root, "HitVfxLocation", {0.f, 0.f, 0.f});
}

std::shared_ptr<const AnimatorController> MakeController() {
  auto hit = std::make_shared<AnimationClip>(BoosterHammer::HitClip, HitLength);
  // The path must match the object names given in BuildModel. The wind-up goes from -22 to -78
  // degrees in 0.22 s, and the blow covers those 78 degrees in 0.14 s.
  hit->AddTrack("Model/Swing", TrackProperty::LocalRotation,
                {{0.f, {HoverAngle, 0.f, 0.f}},
                 {0.22f, {-78.f, 0.f, -6.f}},
                 {ImpactTime, {0.f, 0.f, 0.f}},
                 {0.44f, {-9.f, 0.f, 2.f}},
                 {0.54f, {-2.f, 0.f, 0.f}},
                 {HitLength, {HoverAngle, 0.f, 0.f}}});
  // The whole hammer squashes a little at the blow.
  hit->AddTrack("", TrackProperty::LocalScale,
                {{0.f, glm::vec3(1.f)},
                 {ImpactTime, glm::vec3(1.f)},
                 {ImpactTime + 0.05f, {1.08f, 0.92f, 1.08f}},
                 {ImpactTime + 0.16f, glm::vec3(1.f)},
                 {HitLength, glm::vec3(1.f)}});
  // Must be the name HammerAnimationEventsCaptor compares; otherwise the action given to
  // PerformHit would stay waiting.
  hit->AddEvent(ImpactTime, "OnHammerHitComplete");
  auto controller = std::make_shared<AnimatorController>();
  controller->AddClip(hit);
  // Idle has no clip to pose the hammer, which is why the strike's last keys bring back the hover
  // angle and full scale.
  controller->AddState("Idle");
  controller->AddState("Hit", BoosterHammer::HitClip);
  controller->AddTransition("*", "Hit", BoosterHammer::HitTrigger);
  controller->AddTransition("Hit", "Idle", "", 1.f);
  return controller;
}

// The model comes first, since FindChild looks up the "HitVfxLocation" that BuildModel creates.
void BuildHammer(GameObject& root) {
  BuildModel(root);
  auto& captor = root.AddComponent<HammerAnimationEventsCaptor>();
  auto& animator = root.AddComponent<Animator>();
  animator.SetController(BoosterHammer::Controller());
  auto& hammer = root.AddComponent<BoosterHammer>();
  hammer.SetParts(&captor, &animator, root.FindChild("HitVfxLocation"));
}
}  // namespace

std::shared_ptr<const AnimatorController> BoosterHammer::Controller() {
  static const std::shared_ptr<const AnimatorController> controller = MakeController();
  return controller;
}

void BoosterHammer::RegisterTemplate() { Templates::Register(TemplateName, BuildHammer); }

// The result is used unchecked, so whatever is registered under TemplateName has to carry a
// BoosterHammer, as BuildHammer does.
BoosterHammer& BoosterHammer::Create(GameObject& parent, glm::vec3 initPosition) {
  if (!Templates::Has(TemplateName)) RegisterTemplate();
  GameObject* go = parent.GetWorld().Instantiate(TemplateName, &parent.GetTransform(), initPosition);
  return *go->GetComponent<BoosterHammer>();
}

void BoosterHammer::SetParts(HammerAnimationEventsCaptor* captor, Animator* animator, GameObject* hitVfxLocation) {
  _eventsCaptor = captor;
  _animator = animator;
  _hitVfxLocation = hitVfxLocation;
  Listen();
}

void BoosterHammer::Awake() {
  // Taken once, so later flights do not shift the resting place. The object must already stand at
  // its initial position here.
  _initPosition = GetTransform().Position();
  Listen();
}

// Called from both SetParts and Awake; the reset keeps one blow from being handled twice.
void BoosterHammer::Listen() {
  _hitSubscription.Reset();
  if (HammerAnimationEventsCaptor* captor = _eventsCaptor.Get())
    _hitSubscription = captor->OnHammerHitCompleteEvent.Subscribe([this] { OnHit(); });
}

// Both the callback and the flight reach into this object, so both end before it goes.
void BoosterHammer::OnDestroy() {
  _hitSubscription.Reset();
  _move.Kill();
}

// Without settings a flight takes 1 s out and 0.5 s back.
Sequence BoosterHammer::MoveToPosition(glm::vec3 target, bool to) {
  const SettingsFacade* settings = SettingsFacade::Instance();
  float duration = to ? 1.f : 0.5f;
  Ease ease = Ease::InOutSine;
  if (settings) {
    const MiscJuice& misc = settings->JuiceSettings().Misc();
    duration = to ? misc.HammerToMoveDuration() : misc.HammerFromMoveDuration();
    ease = misc.HammerMoveEase();
  }
  // Ends a flight still under way; otherwise two tweens would write the same position.
  _move.Kill();
  _move = Sequence::Create();
  _move.Append(Tweens::Move(GetTransform(), target, duration).SetEase(ease));
  _move.SetLink(Owner());
  return _move;
}

Sequence BoosterHammer::MoveToInitPosition() {
  if (const SettingsFacade* settings = SettingsFacade::Instance())
    SoundService::Get().Play(*this, settings->JuiceSettings().InteractionSounds().HammerFadeSound());
  return MoveToPosition(_initPosition, false);
}

// An action still waiting from an earlier call is replaced and does not run.
void BoosterHammer::PerformHit(std::function<void()> onHitAction) {
  _onHitAction = std::move(onHitAction);
  if (Animator* animator = _animator.Get()) {
    animator->SetTrigger(HitTrigger);
  } else {
    OnHit();  // no strike to wait for: the blow lands at once
  }
}

// Zero without an animator, which fits PerformHit landing the blow at once in that case.
float BoosterHammer::HitDuration() const {
  const Animator* animator = _animator.Get();
  return animator ? animator->ClipLength(HitClip) : 0.f;
}

void BoosterHammer::OnHit() {
  // Taken out and cleared before it runs, so the action may itself call PerformHit without its new
  // action being lost, and a further impact does not repeat the old one.
  std::function<void()> action = std::move(_onHitAction);
  _onHitAction = nullptr;
  if (const SettingsFacade* settings = SettingsFacade::Instance()) {
    SoundService::Get().Play(*this, settings->JuiceSettings().InteractionSounds().UseBoosterHammerSound());
    const GameObject* at = _hitVfxLocation.Get();
    EffectFactory::Spawn(settings->JuiceSettings().Vfxs().HammerHitVfx(),
                         at ? at->GetTransform().Position() : GetTransform().Position());
  }
  if (action) action();
  HitLanded.Raise();
}

}  // namespace mf
