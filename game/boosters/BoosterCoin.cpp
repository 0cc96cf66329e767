/*
 * Builds the falling booster coin from primitive meshes and turns one frame of its drop clip into
 * a game event. Create instantiates a template, and BuildCoin fits the root with a captor, a clip
 * player and the component, then joins them through SetParts, which subscribes and starts the
 * clip. At the impact frame the clip calls the captor, whose event runs OnCoinHit, which spawns
 * the effect and raises HitLanded.
 */
#include "game/boosters/BoosterCoin.hpp"

#include <string>
#include <utility>

#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/ClipPlayer.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "game/boosters/CoinBoosterAnimationEventsCaptor.hpp"
#include "game/common/EffectFactory.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/field/CoinLook.hpp"

namespace mf {

namespace {
// Twice a field coin's size, so it reads as the booster and not as one more coin.
constexpr float Radius = CoinLook::CoinRadius * 1.55f;
constexpr float Thickness = CoinLook::CoinThickness * 1.8f;
// Both the first position key and the visual's built position use this, so the coin is already at
// the top before the clip first poses it.
constexpr float DropHeight = 3.2f;
// In seconds, shared by the three tracks, the event and ImpactTime(). It has to stay between the
// position keys at 0.34 and 0.5 to keep them in time order.
constexpr float Impact = 0.42f;
constexpr float Length = 0.8f;

GameObject& Child(GameObject& parent, const std::string& name, glm::vec3 local = glm::vec3(0.f)) {
  GameObject& go = parent.GetWorld().Create(name, &parent.GetTransform());
  go.GetTransform().SetLocalPosition(local);
  return go;
}

// The tracks move the child "Visual" and leave the root alone, so the root stays at the landing
// place given to Create. Average speed grows from key to key: 0.896 units in the first 0.2 s
// (about 4.5 per second), then 1.344 in 0.14 s (9.6 per second).
std::shared_ptr<const AnimationClip> MakeClip() {
  auto clip = std::make_shared<AnimationClip>(BoosterCoin::DropClip, Length);
  // Falling faster and faster, one and a half turns on edge, flat at the blow.
  clip->AddTrack("Visual", TrackProperty::LocalPosition,
                 {{0.f, {0.f, DropHeight, 0.f}},
                  {0.2f, {0.f, DropHeight * 0.72f, 0.f}},
                  {0.34f, {0.f, DropHeight * 0.3f, 0.f}},
                  {Impact, {0.f, Thickness * 0.5f, 0.f}},
                  {0.5f, {0.f, Thickness * 0.5f + 0.18f, 0.f}},
                  {0.6f, {0.f, Thickness * 0.5f, 0.f}},
                  {Length, {0.f, -Thickness, 0.f}}});
  // The last key repeats 540 degrees so that the coin does not turn while it sinks.
  clip->AddTrack("Visual", TrackProperty::LocalRotation,
                 {{0.f, {0.f, 0.f, 90.f}}, {0.2f, {0.f, 270.f, 60.f}}, {Impact, {0.f, 540.f, 0.f}}, {Length, {0.f, 540.f, 0.f}}});
  clip->AddTrack("Visual", TrackProperty::LocalScale,
                 {{0.f, glm::vec3(0.6f)},
                  {0.2f, glm::vec3(1.f)},
                  {Impact, glm::vec3(1.f)},
                  {Impact + 0.05f, {1.18f, 0.7f, 1.18f}},
                  {0.6f, glm::vec3(1.f)},
                  {Length, glm::vec3(0.f)}});
  // The name must equal the one the captor compares in OnClipEvent; any other is ignored there and
  // the impact would pass unnoticed.
  clip->AddEvent(Impact, "OnCoinHit");
  return clip;
}

// The clip is added before SetParts runs, because SetParts plays it at once.
void BuildCoin(GameObject& root) {
  GameObject& visual = Child(root, "Visual", {0.f, DropHeight, 0.f});
  // Function statics: the meshes are made for the first coin and shared by later ones.
  static const std::shared_ptr<Mesh> body = Primitives::Coin(Radius, Thickness, 28);
  visual.AddComponent<MeshRenderer>(body, CoinLook::Colored("BoosterCoin", {1.f, 0.8f, 0.22f, 1.f}));
  // A raised light boss on both faces, so it reads as a medal rather than a field coin.
  static const std::shared_ptr<Mesh> boss = Primitives::Cylinder(Radius * 0.5f, Thickness * 1.12f, 24);
  Child(visual, "Boss").AddComponent<MeshRenderer>(boss, CoinLook::Colored("BoosterCoinBoss", {1.f, 0.93f, 0.6f, 1.f}));
  // Hangs from the root and not from the visual, so it marks the landing place while the coin
  // moves.
  Child(root, "HitVfxLocation");

  auto& captor = root.AddComponent<CoinBoosterAnimationEventsCaptor>();
  auto& player = root.AddComponent<ClipPlayer>();
  player.AddClip(BoosterCoin::Clip());
  auto& coin = root.AddComponent<BoosterCoin>();
  coin.SetParts(&captor, &player, root.FindChild("HitVfxLocation"));
}
}  // namespace

std::shared_ptr<const AnimationClip> BoosterCoin::Clip() {
  static const std::shared_ptr<const AnimationClip> clip = MakeClip();
  return clip;
}

float BoosterCoin::ImpactTime() { return Impact; }

void BoosterCoin::RegisterTemplate() { Templates::Register(TemplateName, BuildCoin); }

// The settings may name another template. If that one cannot be instantiated or carries no
// BoosterCoin, the coin is built directly with BuildCoin, which adds the component the last line
// dereferences.
BoosterCoin& BoosterCoin::Create(GameObject& parent, glm::vec3 position) {
  if (!Templates::Has(TemplateName)) RegisterTemplate();
  std::string name = TemplateName;
  if (const SettingsFacade* settings = SettingsFacade::Instance())
    if (!settings->TemplatesCollection().BoosterCoinTemplate().empty()) name = settings->TemplatesCollection().BoosterCoinTemplate();
  GameObject* go = parent.GetWorld().Instantiate(name, &parent.GetTransform(), position);
  if (!go || !go->GetComponent<BoosterCoin>())
    go = &parent.GetWorld().Instantiate(BuildCoin, &parent.GetTransform(), position, TemplateName);
  return *go->GetComponent<BoosterCoin>();
}

void BoosterCoin::SetParts(CoinBoosterAnimationEventsCaptor* captor, ClipPlayer* animation, GameObject* hitVfxLocation) {
  _eventsCaptor = captor;
  _animation = animation;
  _hitVfxLocation = hitVfxLocation;
  Listen();
  // SetParts and Awake may come in either order; _started keeps the second from restarting the
  // drop, and stays false if Play fails so the other can still try.
  if (!_started && animation) _started = animation->Play(DropClip);
}

void BoosterCoin::Awake() {
  Listen();
  if (ClipPlayer* player = _animation.Get(); player && !_started) _started = player->Play(DropClip);
}

// Dropping the old subscription first leaves at most one, though both SetParts and Awake call
// this, and none when the captor is null.
void BoosterCoin::Listen() {
  _hitSubscription.Reset();
  if (CoinBoosterAnimationEventsCaptor* captor = _eventsCaptor.Get())
    _hitSubscription = captor->OnCoinHitEvent.Subscribe([this] { OnCoinHit(); });
}

// The callback holds a bare `this`, so it must not outlive the component.
void BoosterCoin::OnDestroy() { _hitSubscription.Reset(); }

float BoosterCoin::AnimationDuration() const {
  const ClipPlayer* player = _animation.Get();
  return player ? player->ClipLength(DropClip) : 0.f;
}

void BoosterCoin::OnCoinHit() {
  if (const SettingsFacade* settings = SettingsFacade::Instance()) {
    const GameObject* at = _hitVfxLocation.Get();
    const glm::vec3 where = at ? at->GetTransform().Position() : GetTransform().Position();
    // Spawned beside the coin, not under it: the coin is destroyed before the burst ends.
    EffectFactory::Spawn(settings->JuiceSettings().Vfxs().CoinEvolutionHitVfx(), where,
                         Owner().Parent() ? &Owner().Parent()->GetTransform() : nullptr);
  }
  // Outside the settings check: listeners hear of the impact even when there are no settings and
  // so no effect.
  HitLanded.Raise();
}

}  // namespace mf
