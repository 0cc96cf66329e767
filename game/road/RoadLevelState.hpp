#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class CanvasGroup;

// One point of the trophy road with its three looks, each an opacity group.
class RoadLevelState : public Component {
public:
  void SetLooks(CanvasGroup* complete, CanvasGroup* current, CanvasGroup* next) {
    _complete = complete;
    _current = current;
    _next = next;
  }
  CanvasGroup* Complete() const { return _complete.Get(); }
  CanvasGroup* Current() const { return _current.Get(); }
  CanvasGroup* Next() const { return _next.Get(); }

private:
  ObjectRef<CanvasGroup> _complete;
  ObjectRef<CanvasGroup> _current;
  ObjectRef<CanvasGroup> _next;
};

}  // namespace mf
