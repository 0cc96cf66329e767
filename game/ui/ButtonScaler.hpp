#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class CustomizableButton;
class GameObject;
class SoundProfile;

// A button's press feedback: it shrinks with a tap sound and a light haptic when pressed and
// grows back when released or dragged out of. Learns of presses from the CustomizableButton
// on its object.
class ButtonScaler : public Component {
public:
  void SetScaleOnClick(const glm::vec3& scale) { _scaleOnClick = scale; }
  void SetDuration(float seconds) { _duration = seconds; }
  void SetTapSoundProfile(const SoundProfile* profile) { _tapSoundProfile = profile; }
  bool Pressed() const { return _pressed; }

  // Design-time tool: puts the button into a new "<name>Holder" parent that takes its layout
  // place, so its own scale can animate freely. Returns the holder.
  GameObject& WrapWithParent();

  // Gives `button` (an object with a Button) the press feedback of every button of the game;
  // its own pressed scale is switched off so that the two do not stack.
  static ButtonScaler& Attach(GameObject& button, const SoundProfile* tapSound);

protected:
  // When created: remembers the scale and listens to the CustomizableButton beside it.
  void Awake() override;
  // Stops listening.
  void OnDestroy() override;

private:
  void OnDown();
  void OnUp();
  void OnExit();
  void ScaleTo(const glm::vec3& scale);

  glm::vec3 _scaleOnClick{0.9f, 0.9f, 1.f};
  float _duration = 0.3f;
  const SoundProfile* _tapSoundProfile = nullptr;
  ObjectRef<CustomizableButton> _customizableButton;
  glm::vec3 _initScale{1.f};
  bool _pressed = false;
  Subscription _down, _up, _exit;
};

}  // namespace mf
