#pragma once
#include <typeinfo>
#include <vector>

#include "engine/core/Assert.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/uikit/UIElement.hpp"
#include "game/uikit/UIState.hpp"
#include "game/uikit/UIStateViewData.hpp"

namespace mf {

class CanvasGroup;
class Canvas;

// The single owner of which screen elements are visible. The flow names a state; the
// manager shows the elements its view entry lists, hides every other registered element
// and then announces the state on EnterStateEvent.
class UIManager : public Component {
public:
  static inline ObjectRef<UIManager> Instance;

  // [SECTION] Design-time values, set by the scene builder before Init.
  void SetStateViews(std::vector<UIStateViewData> views) { _stateViews = std::move(views); }
  const std::vector<UIStateViewData>& StateViews() const { return _stateViews; }
  void SetMainMenuCanvasGroup(CanvasGroup* group);
  void SetCommonNeedsCanvas(Canvas* canvas);
  // Editor-side validation: every entry's title becomes the name of its state.
  void ValidateViews();

  // [SECTION] State machine
  // Builds the registry (every element any entry names, once, hidden) and enters Start.
  void Init();
  void ChangeState(UIState state);
  UIState NextState() const { return _nextState; }
  UIState CurrentState() const { return _currentState; }
  Event<UIState> EnterStateEvent;

  // The registered element whose concrete type is exactly T. A missing one is an error of
  // the scene's view list: list the element in some state's entry.
  template <class T>
  T* ElementByType() const {
    T* found = TryElementByType<T>();
    MF_ASSERT(found, "no registered UI element of the requested type: list it in a view entry");
    return found;
  }
  // As ElementByType, but absent instead of failing (headless runs without a UI).
  template <class T>
  T* TryElementByType() const {
    for (auto& e : _uiElements)
      if (UIElement* el = e.Get(); el && typeid(*el) == typeid(T)) return static_cast<T*>(el);
    return nullptr;
  }
  const std::vector<ObjectRef<UIElement>>& RegisteredElements() const { return _uiElements; }

  Canvas* CommonNeedsCanvas() const;
  // Toggles the whole menu UI between visible and invisible (opacity 1 - current).
  void SwitchUIVisibility();

  // [SECTION] Entry points bound to buttons. The game manager answers them by subscribing.
  void OnStartGameClick() { StartGameClicked.Raise(); }
  void OnEndScreenBtnClick() { EndScreenClicked.Raise(); }
  void OnTestWinLoseClick(bool isWin) { TestWinLoseClicked.Raise(isWin); }
  Event<> StartGameClicked;        // -> GameManager.OnLevelStarted
  Event<> EndScreenClicked;        // -> GameManager.OnLevelFinished
  Event<bool> TestWinLoseClicked;  // -> GameManager.FinishLevel(isWin, false)
  // Raised when Start is entered: the world bending switches itself back on once the scene
  // has settled (EnablePostSceneLoad).
  Event<> WorldBendingRestartRequested;

protected:
  // When the manager is created: takes the process-wide slot. Must not look at elements,
  // which may not exist yet.
  void Awake() override;

private:
  void ApplyCameraProjection(UIState state);

  std::vector<UIStateViewData> _stateViews;
  ObjectRef<CanvasGroup> _mainMenuCanvasGroup;
  ObjectRef<Canvas> _commonNeedsCanvas;
  UIState _nextState = UIState::Start;
  UIState _currentState = UIState::Start;
  UIStateViewData _requestedViewData;
  std::vector<ObjectRef<UIElement>> _stateDisabledUiElements;
  std::vector<ObjectRef<UIElement>> _uiElements;
};

}  // namespace mf
