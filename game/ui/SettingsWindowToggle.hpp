#pragma once
#include <glm/vec4.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class Button;
class GameObject;
class Image;

// One switch of the settings window: a button whose background takes the on or off colour,
// with optional on and off icons.
class SettingsWindowToggle : public Component {
public:
  void Set(Button* button, Image* back, glm::vec4 enabledColor, glm::vec4 disabledColor, Image* enabledIcon = nullptr,
           Image* disabledIcon = nullptr);
  // The background colour and the icon of `value`.
  void UpdateToggle(bool value);
  Event<>& OnClick();
  Button* GetButton() const { return _button.Get(); }
  const Image* Back() const { return _back.Get(); }

  // [SECTION] Default look: a row with the text and a pill-shaped switch with its knob.
  static SettingsWindowToggle& Create(GameObject& parent, const std::string& text, float y);

private:
  ObjectRef<Button> _button;
  ObjectRef<Image> _back;
  glm::vec4 _enabledColor{0.3f, 0.75f, 0.4f, 1.f};
  glm::vec4 _disabledColor{0.55f, 0.55f, 0.6f, 1.f};
  ObjectRef<Image> _enabledIcon;
  ObjectRef<Image> _disabledIcon;
};

}  // namespace mf
