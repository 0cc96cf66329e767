#pragma once
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/uikit/TweenAnimatedUIElement.hpp"

namespace mf {

class Button;
class GameObject;
class SettingsWindowToggle;

// The settings window: switches for haptics and sound, saved at once. While it is open the
// mix is in its menu state and the current level's field holds the window's own lock.
class SettingsWindow : public TweenAnimatedUIElement {
public:
  static inline ObjectRef<SettingsWindow> Instance;

  void SetToggles(SettingsWindowToggle* haptic, SettingsWindowToggle* sound);
  void Show() override;
  void Hide() override;
  void SwitchHaptic();
  void SwitchSound();

  SettingsWindowToggle* HapticToggle() const { return _hapticToggle.Get(); }
  SettingsWindowToggle* SoundToggle() const { return _soundToggle.Get(); }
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

  ObjectRef<SettingsWindowToggle> _hapticToggle;
  ObjectRef<SettingsWindowToggle> _soundToggle;
  ObjectRef<Button> _closeButton;
  Subscription _hapticClick, _soundClick, _closeClick;
  std::vector<Subscription> _openClicks;
  std::vector<ObjectRef<Button>> _openButtons;
  bool _awoken = false;
};

}  // namespace mf
