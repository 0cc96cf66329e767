/*
 * Ties a button, a background and two optional icons into an on/off row. The component stores no
 * on/off state: a click reaches only those who subscribed through OnClick, and UpdateToggle paints
 * whatever value it is handed. Set has to come first, since it supplies the button and the images.
 */
#include "game/ui/SettingsWindowToggle.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"

namespace mf {

void SettingsWindowToggle::Set(Button* button, Image* back, glm::vec4 enabledColor, glm::vec4 disabledColor,
                               Image* enabledIcon, Image* disabledIcon) {
  _button = button;
  _back = back;
  _enabledColor = enabledColor;
  _disabledColor = disabledColor;
  _enabledIcon = enabledIcon;
  _disabledIcon = disabledIcon;
}

// The button is looked up on each call, so a subscription made before Set lands on the shared
// fallback event and does not move to the button later.
Event<>& SettingsWindowToggle::OnClick() {
  static Event<> none;  // a toggle without a button is never clicked
  Button* button = _button.Get();
  return button ? button->OnClick : none;
}

void SettingsWindowToggle::UpdateToggle(bool value) {
  if (Image* back = _back.Get()) back->SetColor(value ? _enabledColor : _disabledColor);
  if (Image* icon = _enabledIcon.Get()) icon->Owner().SetActive(value);
  if (Image* icon = _disabledIcon.Get()) icon->Owner().SetActive(!value);
}

SettingsWindowToggle& SettingsWindowToggle::Create(GameObject& parent, const std::string& text, float y) {
  World& world = parent.GetWorld();
  GameObject& row = world.Create(text + "Toggle", &parent.GetTransform());
  RectTransform& rowRect = RectTransform::Of(row);
  rowRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rowRect.SetAnchoredPosition({0.f, y});
  rowRect.SetSizeDelta({760.f, 150.f});

  GameObject& caption = world.Create("Caption", &row.GetTransform());
  RectTransform& captionRect = RectTransform::Of(caption);
  captionRect.SetAnchors({0.f, 0.f}, {0.68f, 1.f});
  captionRect.SetSizeDelta({0.f, 0.f});
  Label& label = caption.AddComponent<Label>();
  label.SetText(text);
  label.SetFontSize(54.f);
  label.SetAlignment(TextAnchor::MiddleLeft);

  GameObject& pill = world.Create("Switch", &row.GetTransform());
  RectTransform& pillRect = RectTransform::Of(pill);
  pillRect.SetAnchors({1.f, 0.5f}, {1.f, 0.5f});
  pillRect.SetPivot({1.f, 0.5f});
  pillRect.SetSizeDelta({200.f, 104.f});
  Image& back = pill.AddComponent<Image>();
  back.SetSprite(Sprite::RoundedRect(55.f));
  Button& button = pill.AddComponent<Button>();

  auto knob = [&](const char* name, float x) -> Image& {
    GameObject& k = world.Create(name, &pill.GetTransform());
    RectTransform& r = RectTransform::Of(k);
    // The anchor is a fraction of the pill's width: 0.75 and 0.25 of 200 place the knobs at 150
    // and 50 from its left edge.
    r.SetAnchors({x, 0.5f}, {x, 0.5f});
    r.SetSizeDelta({82.f, 82.f});
    Image& image = k.AddComponent<Image>();
    image.SetSprite(Sprite::Circle());
    // The knobs lie over the button, so they must not take the touch meant for it.
    image.SetRaycastTarget(false);
    return image;
  };
  Image& on = knob("On", 0.75f);
  Image& off = knob("Off", 0.25f);

  SettingsWindowToggle& toggle = row.AddComponent<SettingsWindowToggle>();
  // Nothing here picks a state: the first UpdateToggle call does, leaving one of the two knobs
  // active.
  toggle.Set(&button, &back, {0.30f, 0.75f, 0.42f, 1.f}, {0.52f, 0.54f, 0.60f, 1.f}, &on, &off);
  return toggle;
}

}  // namespace mf
