#pragma once
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class GameObject;
class Image;
class PlayingField;
class FieldSlot;

// The hand that points at what a tutorial teaches: its fingertip rests on a screen point
// and it taps there in a loop, with a ring that spreads from the tip. It never catches a
// touch, so a tap on what it points at goes through.
class TutorialHand : public Component {
public:
  // A hidden hand under `parent` (an element of a canvas).
  static TutorialHand& Create(GameObject& parent, const std::string& name);

  // Fingertip over this screen point (pixels, origin top-left).
  void PointAt(glm::vec2 screenPoint);
  glm::vec2 Tip() const { return _tip; }
  void Show();
  void Hide();
  bool IsShown() const;
  // The tapping loop; a stopped hand rests still.
  void Play();
  void Stop();
  bool Playing() const { return _playing; }

  // The screen point of a slot's top: where a tap on its stack lands.
  static glm::vec2 SlotScreenPoint(const PlayingField& field, const FieldSlot& slot);

protected:
  // Every frame while shown: the tap loop (scale and ring). Must not move the tip.
  void Update() override;

private:
  ObjectRef<Image> _finger;
  ObjectRef<Image> _ring;
  glm::vec2 _tip{0.f};
  bool _playing = false;
  double _started = 0;
};

}  // namespace mf
