/*
 * Forwards each handle call to the shared TweenCore, so copies of a handle control the same tween.
 * On an empty handle the queries return false or zero and the setters do nothing, which lets a
 * builder chain run through.
 */
#include "engine/tween/Tween.hpp"

#include "engine/tween/TweenCore.hpp"

namespace mf {

bool Tween::IsActive() const { return _core && _core->Active(); }

void Tween::Kill(bool complete) {
  if (_core) _core->Kill(complete);
}

float Tween::Duration() const { return _core ? _core->Duration() : 0.f; }
float Tween::Delay() const { return _core ? _core->Delay() : 0.f; }
float Tween::Elapsed() const { return _core ? _core->Elapsed() : 0.f; }

Tween& Tween::SetEase(Ease ease) {
  if (_core) _core->SetEase(ease);
  return *this;
}

Tween& Tween::SetCurve(const AnimationCurve& curve) {
  if (_core) _core->SetCurve(curve);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (_core) _core->SetDelay(seconds);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (_core) _core->SetOnUpdate(std::move(callback));
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (_core) _core->SetOnComplete(std::move(callback));
  return *this;
}

// Stores the life token, not the object; the core looks at it each time it is driven.
Tween& Tween::SetLink(const Object& object) {
  if (_core) _core->SetLink(object.LifeToken());
  return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
  if (_core) _core->SetRealTime(realTime);
  return *this;
}

}  // namespace mf
