/*
 * Folds the groups on an object and its ancestors into one effect: EffectOn recurses up to the
 * root, then Combine applies each object's enabled groups on the way back down. Setters that
 * affect interactability raise the shared revision only on a real change.
 */
#include "engine/ui/CanvasGroup.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/ui/UIComponents.hpp"

namespace mf {

void CanvasGroup::SetAlpha(float a) { _alpha = std::isfinite(a) ? std::clamp(a, 0.f, 1.f) : 1.f; }

// Controls keep what interactability they found until the tree's structure moves.
void CanvasGroup::SetInteractable(bool v) {
  if (_interactable != v) ++_revision;
  _interactable = v;
}

void CanvasGroup::SetIgnoreParentGroups(bool v) {
  if (_ignoreParentGroups != v) ++_revision;
  _ignoreParentGroups = v;
}

CanvasGroup::Effect CanvasGroup::Combine(const GameObject& go, const Effect& parent) {
  Effect e = parent;
  for (const auto& c : go.Components()) {
    if (c->IsDestroyed() || UIComponents::KindOf(*c).Is != UIComponents::Kind::Role::Group) continue;
    const auto* g = static_cast<const CanvasGroup*>(c.get());
    if (!g->Enabled()) continue;
    // The reset comes before this group's own values: under a parent alpha of 0.5, an own alpha of
    // 0.8 gives 0.8, not 0.4.
    if (g->_ignoreParentGroups) e = Effect{};
    e.Alpha *= g->_alpha;
    e.Interactable = e.Interactable && g->_interactable;
    e.BlocksRaycasts = e.BlocksRaycasts && g->_blocksRaycasts;
  }
  return e;
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& go) {
  const GameObject* parent = go.Parent();
  return Combine(go, parent ? EffectOn(*parent) : Effect{});
}

}  // namespace mf
