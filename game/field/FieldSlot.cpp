/*
 * Holds the obstacle state of one field cell and drives the scene parts that show it. SetDesign
 * stores the designed obstacle, Initialize copies its amounts into the healths, and Show or
 * SmoothShow then switches the parts on to match. The damage methods change the state first and
 * play the tweens, effects and sounds afterwards, returning a length the caller can wait for.
 * Their callbacks hold an ObjectRef to the slot and check it again, since they run later, when the
 * slot may be gone.
 */
#include "game/field/FieldSlot.hpp"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/common/TransformExtensions.hpp"
#include "game/content/JuiceSettings.hpp"
#include "game/field/BarrelObstacle.hpp"
#include "game/field/FieldEffects.hpp"
#include "game/field/FieldFeedback.hpp"
#include "game/field/FieldJuice.hpp"

namespace mf {

namespace {
// A curve left empty would hold the scale at 0 and hide the part for good: skip it.
void Bounce(Sequence& sequence, float at, const ObjectRef<GameObject>& part, const AnimationCurve& curve,
            float duration) {
  GameObject* go = part.Get();
  // A missing part is skipped as well, so a slot built without it still plays the rest of its
  // sequence.
  if (!go || curve.Empty()) return;
  sequence.Insert(at, TransformExtensions::ScaleNoise(go->GetTransform(), glm::vec3(1.f), curve, duration));
}
}  // namespace

// The ice and lock flags are derived from the amounts, so flag and amount agree: -2 stages become
// 0 and mean no ice. The healths are not touched here; Initialize fills them.
void FieldSlot::SetDesign(bool isVoid, int iceStages, int amountForUnlock, bool hasBarrel) {
  _isVoid = isVoid;
  _iceStages = std::max(0, iceStages);
  _coveredInIce = _iceStages > 0;
  _amountForUnlock = std::max(0, amountForUnlock);
  _isLocked = _amountForUnlock > 0;
  _hasBarrel = hasBarrel;
}

glm::vec3 FieldSlot::VfxSpawnPosition() const {
  if (GameObject* point = _parts.VfxSpawnLocation.Get()) return point->GetTransform().Position();
  // Without a marker object, effects start 0.3 units above the slot's own position.
  return GetTransform().Position() + glm::vec3(0.f, 0.3f, 0.f);
}

void FieldSlot::SetVisible(const ObjectRef<GameObject>& part, bool visible) {
  if (GameObject* go = part.Get()) go->SetActive(visible);
}

void FieldSlot::SetLockLabel(int value) {
  if (TextMesh* text = _parts.LockText.Get()) text->SetText(std::to_string(value));
}

// Leaves at most one piece active. An index that matches no piece, such as -1, hides them all.
void FieldSlot::ShowIceStage(int index) {
  for (size_t i = 0; i < _parts.IcePieces.size(); ++i) SetVisible(_parts.IcePieces[i], static_cast<int>(i) == index);
}

// Call after SetDesign: the healths and the lock's number are copied from the designed amounts as
// they are now.
void FieldSlot::Initialize(GridCoords coords) {
  _coords = coords;
  _lockHealth = _amountForUnlock;
  _iceHealth = _iceStages;
  SetLockLabel(_lockHealth);
}

void FieldSlot::Show() {
  SetVisible(_parts.Tile, true);
  // The index counts the stages already lost: with 3 stages, health 3 shows piece 0 and health 1
  // shows piece 2. This relies on Initialize having set the health.
  ShowIceStage(_coveredInIce ? _iceStages - _iceHealth : -1);
  SetVisible(_parts.LockContent, _isLocked);
  SetVisible(_parts.BarrelContainer, _hasBarrel);
}

void FieldSlot::SmoothShow() {
  Show();
  const JuiceSettings& juice = FieldJuice();
  const auto& appearing = juice.LevelAppearing();
  Sequence grow = Sequence::Create().SetLink(Owner());
  for (const ObjectRef<GameObject>* part : {&_parts.IceContainer, &_parts.LockContent}) {
    // The scale goes to 0 only if there is a curve to bring it back. Bounce skips an empty curve,
    // and the part would then stay invisible.
    if (GameObject* go = part->Get(); go && !appearing.IceAppearWithBounceCurve().Empty()) {
      go->GetTransform().SetLocalScale(glm::vec3(0.f));
      Bounce(grow, 0.f, *part, appearing.IceAppearWithBounceCurve(), appearing.IceAppearDuration());
    }
  }
  if (GameObject* go = _parts.BarrelContainer.Get(); go && !appearing.BarrelAppearWithBounceCurve().Empty()) {
    go->GetTransform().SetLocalScale(glm::vec3(0.f));
    Bounce(grow, 0.f, _parts.BarrelContainer, appearing.BarrelAppearWithBounceCurve(),
           appearing.BarrelAppearDuration());
  }
}

void FieldSlot::Hide() {
  SetVisible(_parts.Tile, false);
  for (auto& piece : _parts.IcePieces) SetVisible(piece, false);
  SetVisible(_parts.LockContent, false);
  SetVisible(_parts.BarrelContainer, false);
}

void FieldSlot::UpdateCollider(bool isOn) {
  if (CapsuleCollider* collider = _parts.Collider.Get()) collider->SetEnabled(isOn);
}

void FieldSlot::UpdateWithNewContent(int amount) {
  // One less than the coin count, but at least 1: amounts 0, 1 and 2 give a height of 1, and 5
  // gives 4.
  _colliderHeight = std::max(1.f, static_cast<float>(amount - 1));
  if (CapsuleCollider* collider = _parts.Collider.Get()) {
    collider->SetHeight(_colliderHeight);
    collider->Center = {0.f, _colliderHeight * 0.5f, 0.f};  // it grows upwards from the slot
  }
}

void FieldSlot::UpdateVoid(bool isVoid) {
  _isVoid = isVoid;
  if (MeshRenderer* tile = _parts.TileRenderer.Get()) tile->SetMaterial(isVoid ? _parts.VoidMat : _parts.DefaultMat);
}

void FieldSlot::UpdateIceCover(bool covered) {
  _coveredInIce = covered;
  for (auto& piece : _parts.IcePieces) SetVisible(piece, covered);
}

void FieldSlot::UpdateBarrel(bool hasBarrel) {
  _hasBarrel = hasBarrel;
  if (GameObject* barrel = _parts.Barrel ? &_parts.Barrel->Owner() : nullptr) barrel->SetActive(hasBarrel);
  // Clearing or destroying a barrel switches the container off, so it is switched on again here
  // and the barrel's own object decides what is seen.
  SetVisible(_parts.BarrelContainer, true);
}

void FieldSlot::UpdateLocked(bool locked) {
  _isLocked = locked;
  SetVisible(_parts.LockContent, locked);
  SetLockLabel(_amountForUnlock);
}

// [SECTION] Damage

float FieldSlot::DamageIce() {
  if (!_coveredInIce) return 0.f;
  --_iceHealth;
  // With 3 stages, the first hit takes the health to 2 and shows piece 1.
  ShowIceStage(_iceStages - _iceHealth);
  const JuiceSettings& juice = FieldJuice();
  if (_iceHealth > 0) {
    FieldEffects::Spawn(juice.Ice().IceNonLethalDamageVfx(), VfxSpawnPosition(), &Owner());
    // The effect plays on its own, so the caller has nothing to wait for.
    return 0.f;
  }
  // At health 0 the call above passed an index past the last stage, which hides the ice, so the
  // last piece is shown again for the bounce.
  ShowIceStage(_iceStages - 1);  // the last stage bounces away
  // Cleared before the bounce plays, so IsBlocked stops counting the ice at once and a further hit
  // returns 0.
  _coveredInIce = false;
  const float bounce = juice.Ice().IceBounceBeforeDeathDuration();
  Sequence death = Sequence::Create().SetLink(Owner());
  Bounce(death, 0.f, _parts.IceContainer, juice.Ice().IceBounceBeforeDeathCurve(), bounce);
  ObjectRef<FieldSlot> self = this;
  death.InsertCallback(bounce, [self] {
    if (FieldSlot* s = self.Get()) s->ShowIceStage(-1);
  });
  death.OnComplete([self] {
    FieldSlot* s = self.Get();
    if (!s) return;
    // The bounce curve may end at another scale, so the container is put back to 1 for any later
    // use.
    if (GameObject* ice = s->_parts.IceContainer.Get()) ice->GetTransform().SetLocalScale(glm::vec3(1.f));
    FieldEffects::Spawn(FieldJuice().Ice().IceDeathVfx(), s->VfxSpawnPosition(), &s->Owner());
    FieldFeedback::PlaySound(*s, FieldJuice().InteractionSounds().BreakIceSound());
  });
  return bounce;
}

float FieldSlot::DamageLock(int amount) {
  if (!_isLocked) return 0.f;
  // Keeps the health from dropping below 0 and a negative amount from adding to it: 7 damage on a
  // health of 5 counts as 5.
  const int clamped = std::clamp(amount, 0, _lockHealth);
  const int before = _lockHealth;
  _lockHealth -= clamped;
  const JuiceSettings& juice = FieldJuice();
  const auto& lock = juice.Lock();
  // The count-down's length depends on the damage that really counted, and a curve that dips below
  // 0 gives 0.
  const float countDown = std::max(0.f, lock.LockHealthUpdateDurationCurve().Evaluate(static_cast<float>(clamped)));
  Sequence presentation = Sequence::Create().SetLink(Owner());
  ObjectRef<TextMesh> label = _parts.LockText;
  presentation.Insert(
      0.f, Tweens::Float(static_cast<float>(before), static_cast<float>(_lockHealth), countDown, [label](float value) {
             // The cast drops the fraction, so the label steps through whole numbers on its way to
             // the new health.
             if (TextMesh* text = label.Get()) text->SetText(std::to_string(static_cast<int>(value)));
           }).SetLink(Owner()));
  if (TextMesh* text = label.Get()) {
    ObjectRef<GameObject> labelObject = &text->Owner();
    Bounce(presentation, 0.f, labelObject, lock.LockTextScaleCurve(), countDown);
  }
  if (_lockHealth > 0) return countDown;

  _isLocked = false;
  // Placed after the count-down, so the number finishes before the lock bounces. With 0.5 s and
  // 0.3 s, the lock is hidden at 0.8 s, which is also the returned length.
  Bounce(presentation, countDown, _parts.LockContent, lock.LockBounceBeforeDeathCurve(),
         lock.LockBounceBeforeDeathDuration());
  ObjectRef<FieldSlot> self = this;
  presentation.InsertCallback(countDown + lock.LockBounceBeforeDeathDuration(), [self] {
    if (FieldSlot* s = self.Get()) s->SetVisible(s->_parts.LockContent, false);
  });
  presentation.OnComplete([self] {
    FieldSlot* s = self.Get();
    if (!s) return;
    FieldEffects::Spawn(FieldJuice().Lock().LockDeathVfx(), s->VfxSpawnPosition(), &s->Owner());
    FieldFeedback::PlaySound(*s, FieldJuice().InteractionSounds().BreakLockSound());
  });
  return countDown + lock.LockBounceBeforeDeathDuration();
}

float FieldSlot::DamageBarrel() {
  if (!_hasBarrel) return 0.f;
  _hasBarrel = false;  // a barrel always dies from one hit
  BarrelObstacle* barrel = _parts.Barrel.Get();
  // Without a barrel component the length is 0, and the container is hidden without a wait.
  const float length = barrel ? barrel->DestroyLength() : 0.f;
  if (barrel) barrel->Destroy();
  Sequence death = Sequence::Create().SetLink(Owner());
  ObjectRef<FieldSlot> self = this;
  // Hiding waits for the barrel's own animation, which plays inside the container.
  death.InsertCallback(length, [self] {
    if (FieldSlot* s = self.Get()) s->SetVisible(s->_parts.BarrelContainer, false);
  });
  death.OnComplete([self] {
    FieldSlot* s = self.Get();
    if (!s) return;
    FieldEffects::Spawn(FieldJuice().Barrel().BarrelDeathVfx(), s->VfxSpawnPosition(), &s->Owner());
    FieldFeedback::PlaySound(*s, FieldJuice().InteractionSounds().BreakBarrelSound());
  });
  return length;
}

// Does nothing once a last hit has cleared the flag, so a death sequence already running is left
// to finish. The lock and barrel versions work the same way.
void FieldSlot::ClearIce() {
  if (!_coveredInIce) return;
  for (auto& piece : _parts.IcePieces) SetVisible(piece, false);
  _iceHealth = 0;
  _coveredInIce = false;
}

void FieldSlot::ClearLock() {
  if (!_isLocked) return;
  SetVisible(_parts.LockContent, false);
  _lockHealth = 0;
  _isLocked = false;
}

void FieldSlot::ClearBarrel() {
  if (!_hasBarrel) return;
  SetVisible(_parts.BarrelContainer, false);
  _hasBarrel = false;
}

}  // namespace mf
