/*
 * Builds and animates the pointing hand used by the staged tutorial and the hint act. Create makes
 * a root with a ring and a finger below it, PointAt moves the root, and Show and Hide switch it on
 * and off. Play and Stop govern the tap loop separately, which Update derives from the game time
 * since Play.
 */
#include "game/tutorial/TutorialHand.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/time/Clock.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/PlayingField.hpp"
#include "game/ui/ProceduralSprites.hpp"

namespace mf {

namespace {
constexpr float HandSize = 210.f;
constexpr float TapPeriod = 1.1f;  // seconds per tap of the loop
// The fingertip in the hand picture, as a pivot (see ProceduralSprites "Hand").
constexpr glm::vec2 TipPivot{0.35f, 0.94f};
}  // namespace

// The new hand starts inactive, so callers must Show it as well as Play it. It belongs to the
// parent's world and hangs under the parent.
TutorialHand& TutorialHand::Create(GameObject& parent, const std::string& name) {
  World& world = parent.GetWorld();
  GameObject& root = world.Create(name, &parent.GetTransform());
  RectTransform& rect = RectTransform::Of(root);
  rect.SetAnchors({0.f, 0.f}, {0.f, 0.f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta({10.f, 10.f});

  GameObject& ringObject = world.Create("Ring", &root.GetTransform());
  RectTransform& ringRect = RectTransform::Of(ringObject);
  ringRect.SetPivot({0.5f, 0.5f});
  ringRect.SetSizeDelta({120.f, 120.f});
  auto& ring = ringObject.AddComponent<Image>();
  ring.SetSprite(Sprite::Circle());
  ring.SetColor({1.f, 1.f, 1.f, 0.f});
  // Neither picture takes raycasts, so a press goes through the hand to the target beneath it.
  ring.SetRaycastTarget(false);

  GameObject& fingerObject = world.Create("Finger", &root.GetTransform());
  RectTransform& fingerRect = RectTransform::Of(fingerObject);
  // With the pivot on the fingertip, the tip stays on the pointed spot while the picture shrinks
  // around it.
  fingerRect.SetPivot(TipPivot);
  fingerRect.SetSizeDelta({HandSize, HandSize});
  auto& finger = fingerObject.AddComponent<Image>();
  finger.SetSprite(ProceduralSprites::Get("Hand"));
  finger.SetRaycastTarget(false);

  auto& hand = root.AddComponent<TutorialHand>();
  hand._finger = &finger;
  hand._ring = &ring;
  root.SetActive(false);
  return hand;
}

void TutorialHand::PointAt(glm::vec2 screenPoint) {
  _tip = screenPoint;
  RectTransform::Of(Owner()).SetScreenPosition(screenPoint);
}

void TutorialHand::Show() { Owner().SetActive(true); }
void TutorialHand::Hide() { Owner().SetActive(false); }
bool TutorialHand::IsShown() const { return Owner().ActiveSelf(); }

void TutorialHand::Play() {
  // A repeated Play keeps the running loop in phase instead of restarting it.
  if (!_playing) _started = Time::GameTime();
  _playing = true;
}

// Resets scale and ring, or the hand would keep a half-pressed look when shown again.
void TutorialHand::Stop() {
  _playing = false;
  if (Image* finger = _finger.Get()) RectTransform::Of(finger->Owner()).SetDisplayScale(glm::vec2(1.f));
  if (Image* ring = _ring.Get()) ring->SetOpacity(0.f);
}

void TutorialHand::Update() {
  if (!_playing) return;
  // The phase runs from 0 to 1 over each period. At 2.75 seconds the remainder is 0.55, so phase
  // is 0.5, press is 0.5 and the finger scales to 0.93; spread is 0.25, giving the ring a scale of
  // 0.625 and an opacity of about 0.41.
  const float phase = static_cast<float>(std::fmod(Time::GameTime() - _started, TapPeriod) / TapPeriod);
  // Press during the first third, release during the second, rest during the last.
  const float press = phase < 1.f / 3.f ? phase * 3.f : phase < 2.f / 3.f ? 2.f - phase * 3.f : 0.f;
  if (Image* finger = _finger.Get())
    RectTransform::Of(finger->Owner()).SetDisplayScale(glm::vec2(1.f - 0.14f * press));
  if (Image* ring = _ring.Get()) {
    // The ring spreads from the tip after the press.
    const float spread = std::clamp((phase - 1.f / 3.f) * 1.5f, 0.f, 1.f);
    RectTransform::Of(ring->Owner()).SetDisplayScale(glm::vec2(0.4f + 0.9f * spread));
    ring->SetOpacity(spread > 0.f ? 0.55f * (1.f - spread) : 0.f);
  }
}

// Aims at where the next coin would lie, so the hand rests on top of the stack, or at the slot
// itself if the field gives no such place. Without a camera the result is the screen origin.
glm::vec2 TutorialHand::SlotScreenPoint(const PlayingField& field, const FieldSlot& slot) {
  const Camera* camera = Camera::Main();
  if (!camera) return glm::vec2(0.f);
  glm::vec3 top = slot.GetTransform().Position();
  if (const auto next = field.NextCoinPosition(slot.Coords())) top = *next;
  return glm::vec2(camera->WorldToScreenPoint(top));
}

}  // namespace mf
