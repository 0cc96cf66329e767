#pragma once
#include "engine/core/ObjectRef.hpp"
#include "game/uikit/TweenAnimatedUIElement.hpp"

namespace mf {

class GameObject;

// The message shown while the field reshuffles.
class UIShufflingMessage : public TweenAnimatedUIElement {
public:
  static inline ObjectRef<UIShufflingMessage> Instance;
  static constexpr float DefaultHideDuration = 0.3f;
  // The term of its text in the localization tables.
  static constexpr const char* Term = "Shuffling";

  // This game's message: a rounded banner across the middle of a canvas with its text,
  // popping in and fading out. Comes alive hidden.
  static UIShufflingMessage& Build(GameObject& canvasObject);

  float HideDuration() const { return _hideDuration; }
  void SetHideDuration(float seconds) { _hideDuration = seconds; }

protected:
  // When created: takes the process-wide slot and hides at once, without animation.
  // Must not look for the field.
  void Awake() override {
    Instance = this;
    InstantHide();
  }

private:
  float _hideDuration = DefaultHideDuration;
};

}  // namespace mf
