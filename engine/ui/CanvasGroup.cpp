#include "engine/ui/CanvasGroup.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.hpp"

namespace mf {

void CanvasGroup::SetAlpha(float a) { _alpha = std::isfinite(a) ? std::clamp(a, 0.f, 1.f) : 1.f; }

CanvasGroup::Effect CanvasGroup::Combine(const GameObject& go, const Effect& parent) {
  Effect e = parent;
  for (const CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
    if (!g->Enabled()) continue;
    if (g->_ignoreParentGroups) e = Effect{};
    e.Alpha *= g->_alpha;
    e.Interactable = e.Interactable && g->_interactable;
    e.BlocksRaycasts = e.BlocksRaycasts && g->_blocksRaycasts;
  }
  return e;
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& go) {
  std::vector<const GameObject*> chain;
  for (const GameObject* p = &go; p; p = p->Parent()) chain.push_back(p);
  Effect e;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) e = Combine(**it, e);
  return e;
}

}  // namespace mf
