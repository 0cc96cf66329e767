#pragma once
#include <cstdint>
#include "engine/anim/IOpacityTarget.hpp"
#include "engine/core/Component.hpp"

namespace mf {

class GameObject;

// Opacity and touch rules for an element and everything under it. Alphas multiply down the
// tree; a group that does not block raycasts lets touches through all of its elements; a
// group that is not interactable makes every control under it ignore presses (its
// elements still block touches unless BlocksRaycasts is off). A disabled group has no effect.
class CanvasGroup final : public Component, public IOpacityTarget {
public:
  float Opacity() const override { return _alpha; }
  void SetOpacity(float opacity) override { SetAlpha(opacity); }
  float Alpha() const { return _alpha; }
  void SetAlpha(float a);
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool v);
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }
  // Starts a fresh product here: the groups above do not apply.
  bool IgnoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool v);

  // The combined rules of all groups on the object and above it.
  struct Effect {
    float Alpha = 1.f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
  };
  static Effect EffectOn(const GameObject& go);
  // Changes whenever a group's interactable or ignore-parents switch changes, or a group is
  // enabled, disabled, added or removed: with the hierarchy's revision, when what a control
  // found of the groups above it may have changed (alphas aside).
  static uint64_t Revision() { return _revision; }
  // One object's own groups applied on top of its parent's effect.
  static Effect Combine(const GameObject& go, const Effect& parent);

protected:
  // Each time it starts or stops counting (enabled, added, removed): controls look again.
  void OnEnable() override { ++_revision; }
  void OnDisable() override { ++_revision; }

private:
  static inline uint64_t _revision = 0;
  float _alpha = 1.f;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace mf
