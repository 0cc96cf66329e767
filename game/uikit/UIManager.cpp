/*
 * Turns a requested UI state into visible elements. Init gathers the distinct elements of the view
 * list and enters Start through the same ChangeState that later requests use. ChangeState shows
 * the state's own elements, then hides the other registered ones, and raises EnterStateEvent last,
 * so subscribers run after those Show and Hide calls.
 */
#include "game/uikit/UIManager.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/platform/Trace.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace mf {

void UIManager::Awake() { Instance = this; }

void UIManager::ValidateViews() {
  for (auto& view : _stateViews) view.title = std::string(UIStateName(view.uIState));
}

void UIManager::Init() {
  _uiElements.clear();
  for (auto& view : _stateViews) {
    for (auto& ref : view.activeElements) {
      UIElement* element = ref.Get();
      if (!element) continue;
      bool known = std::any_of(_uiElements.begin(), _uiElements.end(), [&](auto& r) { return r == element; });
      if (known) continue;
      _uiElements.emplace_back(element);
      // Switches the object off directly instead of through Hide, so no out-animation plays and no
      // OnHide hook runs here.
      element->Owner().SetActive(false);
    }
  }
  ChangeState(UIState::Start);
}

void UIManager::ChangeState(UIState state) {
  if (state == UIState::Start) WorldBendingRestartRequested.Raise();
  // The loading screen keeps the projection of the state before it.
  if (state != UIState::LoadingScreen) ApplyCameraProjection(state);
  // Set before the elements are touched, while `_currentState` changes after them, so code run by
  // Show or Hide can read both states.
  _nextState = state;

  // A state without an entry behaves as one with an empty list: everything is hidden.
  _requestedViewData = UIStateViewData{};
  _requestedViewData.uIState = state;
  auto view = std::find_if(_stateViews.begin(), _stateViews.end(), [&](auto& v) { return v.uIState == state; });
  if (view != _stateViews.end()) _requestedViewData = *view;

  // Starts from the whole registry and strikes out what is shown: with A, B and C registered and B
  // listed, A and C are left to hide.
  _stateDisabledUiElements = _uiElements;
  for (auto& ref : _requestedViewData.activeElements) {
    UIElement* element = ref.Get();
    if (!element) continue;
    element->Show();
    auto it = std::find_if(_stateDisabledUiElements.begin(), _stateDisabledUiElements.end(),
                           [&](auto& r) { return r == element; });
    if (it != _stateDisabledUiElements.end()) _stateDisabledUiElements.erase(it);
  }
  for (auto& ref : _stateDisabledUiElements)
    if (UIElement* element = ref.Get()) element->Hide();

  _currentState = state;
  Trace::Event("ui_state", {{"state", UIStateName(state)}});
  EnterStateEvent.Raise(state);
}

void UIManager::SetMainMenuCanvasGroup(CanvasGroup* group) { _mainMenuCanvasGroup = group; }
void UIManager::SetCommonNeedsCanvas(Canvas* canvas) { _commonNeedsCanvas = canvas; }
Canvas* UIManager::CommonNeedsCanvas() const { return _commonNeedsCanvas.Get(); }

void UIManager::SwitchUIVisibility() {
  if (CanvasGroup* group = _mainMenuCanvasGroup.Get()) group->SetAlpha(1.f - group->Alpha());
}

void UIManager::ApplyCameraProjection(UIState state) {
  Camera* camera = Camera::Main();
  if (!camera) return;
  camera->Mode = state == UIState::Start ? Projection::Perspective : Projection::Orthographic;
}

}  // namespace mf
