/*
 * Passes a component's enabled changes to its World and its named delayed calls to the Scheduler,
 * filed under its life token.
 */
#include "engine/core/Component.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/time/Scheduler.hpp"

namespace mf {

Transform& Component::GetTransform() const { return _owner->GetTransform(); }

bool Component::IsActiveAndEnabled() const { return _enabled && !_destroyed && _owner->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // While held, destroyed or under an inactive object, only the flag changes and the world is not
  // told.
  if (_held || _destroyed || !_owner->ActiveInHierarchy()) return;
  if (enabled)
    GetWorld().Activate(this);
  else
    GetWorld().Deactivate(this);
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> call) {
  Scheduler::Get().Invoke(LifeToken(), name, delay, std::move(call));
}

void Component::CancelInvoke(const std::string& name) { Scheduler::Get().CancelInvoke(LifeToken().get(), name); }

bool Component::IsInvoking(const std::string& name) const {
  // Asks with the current token, so after RenewLife calls made under the old one no longer match.
  return Scheduler::Get().IsInvoking(LifeToken().get(), name);
}

}  // namespace mf
