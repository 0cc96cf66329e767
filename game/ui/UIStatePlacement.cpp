/*
 * Overrides an element's layout per UI state. Start stores the authored anchors, pivot and
 * position before anything can move the element, and Apply then writes either the first matching
 * place or those stored values.
 */
#include "game/ui/UIStatePlacement.hpp"

#include "engine/ui/RectTransform.hpp"
#include "game/uikit/UIManager.hpp"

namespace mf {

void UIStatePlacement::Start() {
  RectTransform& rect = RectTransform::Of(Owner());
  _anchorMin = rect.AnchorMin();
  _anchorMax = rect.AnchorMax();
  _pivot = rect.Pivot();
  _position = rect.AnchoredPosition();
  _authoredTaken = true;
  if (UIManager* ui = UIManager::Instance.Get()) {
    _states = ui->EnterStateEvent.Subscribe([this](UIState state) { Apply(state); });
    // The subscription reports later state changes, so the state already being entered is applied
    // by hand.
    Apply(ui->NextState());
  }
}

void UIStatePlacement::Apply(UIState state) {
  if (!_authoredTaken) return;
  RectTransform& rect = RectTransform::Of(Owner());
  for (const Place& place : _places) {
    if (place.State != state) continue;
    rect.SetAnchors(place.Anchor, place.Anchor);
    rect.SetPivot(place.Anchor);
    rect.SetAnchoredPosition(place.Position);
    return;
  }
  rect.SetAnchors(_anchorMin, _anchorMax);
  rect.SetPivot(_pivot);
  rect.SetAnchoredPosition(_position);
}

}  // namespace mf
