#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/uikit/TweenAnimatedUIElement.hpp"

namespace mf {

class Button;
class GameObject;
class PreferenceStore;
class SettingsWindowChoice;
class SettingsWindowToggle;

// The settings window: switches for haptics and sound and the comfort settings (animation
// speed, tap to skip, reduced motion, larger text), each saved and applied at once. While it
// is open the mix is in its menu state and the current level's field holds the window's own
// lock.
class SettingsWindow : public TweenAnimatedUIElement {
public:
  static inline ObjectRef<SettingsWindow> Instance;

  void SetToggles(SettingsWindowToggle* haptic, SettingsWindowToggle* sound);
  void Show() override;
  void Hide() override;
  void SwitchHaptic();
  void SwitchSound();

  // The comfort rows; any of them may be absent.
  void SetComfortRows(SettingsWindowChoice* speed, SettingsWindowToggle* tapToSkip, SettingsWindowToggle* reducedMotion,
                      SettingsWindowToggle* largeText);
  void SetAnimationSpeed(int32_t percent);
  void SwitchTapToSkip();
  void SwitchReducedMotion();
  void SwitchLargeText();

  SettingsWindowToggle* HapticToggle() const { return _hapticToggle.Get(); }
  SettingsWindowToggle* SoundToggle() const { return _soundToggle.Get(); }
  SettingsWindowChoice* SpeedChoice() const { return _speedChoice.Get(); }
  SettingsWindowToggle* TapToSkipToggle() const { return _tapToSkipToggle.Get(); }
  SettingsWindowToggle* ReducedMotionToggle() const { return _reducedMotionToggle.Get(); }
  SettingsWindowToggle* LargeTextToggle() const { return _largeTextToggle.Get(); }
  Button* CloseButton() const { return _closeButton.Get(); }

  // [SECTION] Default look: a dimmed screen with a panel holding the two switches and a close
  // button, over everything below `parent`'s layer. Starts hidden.
  static SettingsWindow& Create(GameObject& parent);
  // The round gear button at the top right of `parent`, a screen element (hidden until its
  // state shows it); give its Button to AddOpenButton.
  static TweenAnimatedUIElement& CreateGearButton(GameObject& parent, const char* name);
  // Opens the window on every click of `button`.
  void AddOpenButton(Button* button);
  std::vector<const Button*> OpenButtons() const;

protected:
  // When created: takes the process-wide slot and listens to its switches.
  void Awake() override;
  void OnDestroy() override;

private:
  void Listen();
  void LockField(bool locked);
  // The saved comfort settings with `change` made, saved, applied and shown.
  template <class Change>
  void ChangeComfort(Change change);
  void ShowComfort();
  PreferenceStore& Store() const;

  ObjectRef<SettingsWindowToggle> _hapticToggle;
  ObjectRef<SettingsWindowToggle> _soundToggle;
  ObjectRef<SettingsWindowChoice> _speedChoice;
  ObjectRef<SettingsWindowToggle> _tapToSkipToggle;
  ObjectRef<SettingsWindowToggle> _reducedMotionToggle;
  ObjectRef<SettingsWindowToggle> _largeTextToggle;
  ObjectRef<Button> _closeButton;
  Subscription _hapticClick, _soundClick, _closeClick;
  Subscription _speedChosen, _tapToSkipClick, _reducedMotionClick, _largeTextClick;
  std::vector<Subscription> _openClicks;
  std::vector<ObjectRef<Button>> _openButtons;
  bool _awoken = false;
};

}  // namespace mf
