#pragma once
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/tutorial/TutorialAct.hpp"

namespace mf {

class FieldSlot;
class Image;
class TutorialHand;

// The wooden-coin act: a marker over a breakable (wooden) coin and, a moment later, the
// hand on a mergeable neighbour that would break it, until a breakable coin is destroyed.
// The pairs are listed once; a field without any waits for the next settled move and
// looks again.
class TutorialWoodenCoin : public TutorialAct {
public:
  void SetDelayBeforeHand(float seconds) { _delayBeforeHand = seconds; }
  bool HandShown() const;
  bool MarkerShown() const;
  const FieldSlot* MarkedSlot() const { return _marked.Get(); }
  const FieldSlot* PointedSlot() const { return _pointed.Get(); }

  void Launch() override;
  // The field's UniqueDestructionPerformed: both pictures go, the act ends.
  void WoodDestroyed();

protected:
  // Every frame: the hint routine. Must not touch the field.
  void Update() override;
  // On destruction: drops the pictures and the subscription.
  void OnDestroy() override;

private:
  enum class Step { Idle, Choose, AwaitHand, AwaitWood, AwaitRetry, Done };
  void Finish();
  void Place();

  float _delayBeforeHand = 1.f;
  bool _woodDestroyed = false;
  bool _sawMove = false;
  double _handAt = 0;
  Step _step = Step::Idle;
  ObjectRef<TutorialHand> _hand;
  ObjectRef<Image> _marker;
  ObjectRef<FieldSlot> _marked;
  ObjectRef<FieldSlot> _pointed;
  Subscription _destroyed;
};

}  // namespace mf
